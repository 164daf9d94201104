#pragma once
// The physics layers of the play. Everything else stays on the default
// layer 0 (the UI is on 5).
//
// The pickups (coins, keys) only wait for the ball: they sit on a layer that
// the footballers' body parts never meet, so a footballer running past or
// standing by one makes no pairs with it, and can rest while the ball is far.
class GameLayers {
public:
    static constexpr int kFootballer = 8;  // an AI player's body parts
    static constexpr int kPickup = 9;      // coins and keys

    // Sets the world's layer matrix for the layers above.
    static void Apply();
};
