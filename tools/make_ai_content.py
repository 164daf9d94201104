#!/usr/bin/env python3
"""Writes the AI player: the template Prefabs/AI/AI (a jointed footballer
with rigid-body parts and a kit), its animation controller
Animations/AIController and the clips under Animations/AI/.

The body stands about 5.2 units tall (the goal is 8 high, the ball 1 across)
and weighs 70. Bones face +z (the root's forward) with identity rest
rotations, so every clip rotation is the bone's own local rotation:

- about +x: a positive angle swings a hanging limb backward (-y toward -z)
  and tips an upright bone (chest, head) forward (+y toward +z);
- about +z: a positive angle swings a hanging limb toward +x (out for the
  right side, in for the left);
- about +y: a positive angle turns the bone's front toward +x.

Paths of the body parts (two or more levels below the root, as IkRagdoll
collects them): Armature/Hips, .../Chest, .../Chest/Head,
.../Chest/UpperArm.L|R/LowerArm.L|R, .../Hips/UpperLeg.L|R/LowerLeg.L|R.

    python3 tools/make_ai_content.py            # writes into content/
    python3 tools/make_ai_content.py --out DIR
"""
import argparse
import json
import os

from content_json import write

# Kit
SHIRT = "#D7263D"
SHIRT_STRIPE = "#F4F4F4"
SHORTS = "#F4F4F4"
SOCKS = "#D7263D"
SOCK_BAND = "#F4F4F4"
SKIN = "#E0AC82"
HAIR = "#3A2A1E"
BOOTS = "#1B1B1B"
NUMBER = "#F4F4F4"

# The keeper's kit: nothing like the outfield red and white, readable
# against the white net and the grass at the far end of the pitch. Long
# dark sleeves and big orange gloves mark the hands that save.
KEEPER_SHIRT = "#FFD21F"
KEEPER_SLEEVE = "#1E1E24"
KEEPER_SHORTS = "#1E1E24"
KEEPER_SOCKS = "#FFD21F"
KEEPER_BAND = "#1E1E24"
KEEPER_NUMBER = "#1E1E24"
GLOVE = "#FF6A13"
GLOVE_CUFF = "#F4F4F4"

# Skeleton (local offsets of each bone from its parent, standing at rest)
HIPS_Y = 2.6
CHEST = (0, 0.35, 0)
HEAD = (0, 1.45, 0)
SHOULDER = (0.62, 1.22, 0)
UPPER_ARM = 0.85
LOWER_ARM = 0.85
HIP = (0.3, -0.1, 0)
UPPER_LEG = 1.15
LOWER_LEG = 1.15

MASS = {"Hips": 11, "Chest": 18, "Head": 5, "UpperArm": 2.5, "LowerArm": 2, "UpperLeg": 8, "LowerLeg": 5.5}

# Surfaces of the parts: grippy and dead, so a ragdoll comes to rest.
SURFACE = {"friction": 0.8, "bounciness": 0.0}

BASE = "Armature/Hips"
CHEST_P = BASE + "/Chest"
HEAD_P = CHEST_P + "/Head"


def arm(side, lower=False):
    p = f"{CHEST_P}/UpperArm.{side}"
    return p + f"/LowerArm.{side}" if lower else p


def leg(side, lower=False):
    p = f"{BASE}/UpperLeg.{side}"
    return p + f"/LowerLeg.{side}" if lower else p


def r4(v):
    return [round(float(c), 4) for c in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None):
    o = {"name": name}
    if position is not None:
        o["position"] = r4(position)
    if rotation is not None:
        o["rotation"] = r4(rotation)
    if scale is not None:
        o["scale"] = r4(scale) if isinstance(scale, (list, tuple)) else scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def body(mass):
    # Kinematic as authored: the animation drives the parts until the
    # player turns into a ragdoll. Drag lets a fallen ragdoll settle.
    return {"type": "Rigidbody", "mass": mass, "drag": 0.1, "angularDrag": 2.0, "isKinematic": True,
            "useGravity": True, "collisionDetection": "continuousDynamic"}


def capsule_collider(radius, height, centre):
    return dict({"type": "CapsuleCollider", "radius": radius, "height": height, "center": r4(centre)}, **SURFACE)


def box_collider(size, centre):
    return dict({"type": "BoxCollider", "size": r4(size), "center": r4(centre)}, **SURFACE)


def capsule_look(name, radius, height, colour, position, scale=None, **extra):
    c = {"type": "MeshRenderer", "mesh": "capsule", "radius": radius, "height": height, "color": colour}
    c.update(extra)
    return obj(name, position=position, scale=scale, components=[c])


def box_look(name, size, colour, position, rotation=None, **extra):
    c = {"type": "MeshRenderer", "mesh": "box", "size": r4(size), "color": colour}
    c.update(extra)
    return obj(name, position=position, rotation=rotation, components=[c])


def sphere_look(name, diameter, colour, position, scale=None, **extra):
    c = {"type": "MeshRenderer", "mesh": "sphere", "size": [diameter, diameter, diameter], "color": colour}
    c.update(extra)
    return obj(name, position=position, scale=scale, components=[c])


def cone_joint(axis, swing_axis, low, high, swing1, swing2):
    # The twist axis is the bend axis (it has the only one-sided range);
    # the swing cone holds the other two directions. A CharacterJoint counts
    # its twist against the rotation about the axis (a limb swinging forward,
    # a negative rotation about +x, twists positively), unlike a HingeJoint,
    # whose angle is the rotation itself.
    return {"type": "CharacterJoint", "connectedBody": "..", "axis": list(axis), "swingAxis": list(swing_axis),
            "lowTwistLimit": low, "highTwistLimit": high, "swing1Limit": swing1, "swing2Limit": swing2}


def hinge_joint(low, high):
    return {"type": "HingeJoint", "connectedBody": "..", "axis": [1, 0, 0], "useLimits": True,
            "limits": {"min": low, "max": high}}


# Hinge angles about +x: knees bend the shin backward (positive), elbows bring
# the forearm forward (negative).
KNEE = (0, 135)
ELBOW = (-140, 0)


def lower_arm(side):
    s = 1 if side == "R" else -1
    return obj(f"LowerArm.{side}", position=(0, -UPPER_ARM, 0), components=[
        body(MASS["LowerArm"]), capsule_collider(0.14, 0.95, (0, -0.4, 0)), hinge_joint(*ELBOW)], children=[
        capsule_look("Forearm", 0.13, 0.72, SKIN, (0, -0.34, 0)),
        sphere_look("Hand", 0.3, SKIN, (0, -0.8, 0)),
        # Shown on the keeper only (AIKit): over the hand, half as big again.
        obj("Glove", children=[
            sphere_look("Palm", 0.5, GLOVE, (0, -0.84, 0), scale=(1.0, 1.15, 0.75)),
            capsule_look("Cuff", 0.17, 0.3, GLOVE_CUFF, (0, -0.6, 0)),
        ]),
    ])


def upper_arm(side):
    s = 1 if side == "R" else -1
    # Forward 100 (positive twist), back 60; the cone holds the sideways
    # lift and the turn about the arm.
    joint = cone_joint((1, 0, 0), (0, 0, 1), -60, 100, 80, 30)
    return obj(f"UpperArm.{side}", position=(s * SHOULDER[0], SHOULDER[1], SHOULDER[2]), components=[
        body(MASS["UpperArm"]), capsule_collider(0.16, 0.95, (0, -0.4, 0)), joint], children=[
        capsule_look("Sleeve", 0.19, 0.62, SHIRT, (0, -0.22, 0)),
        capsule_look("Arm", 0.14, 0.7, SKIN, (0, -0.5, 0)),
        lower_arm(side),
    ])


def head():
    return obj("Head", position=HEAD, components=[
        body(MASS["Head"]), {**{"type": "SphereCollider", "radius": 0.4, "center": [0, 0.45, 0]}, **SURFACE},
        cone_joint((1, 0, 0), (0, 0, 1), -40, 30, 30, 20)], children=[  # nod 40, back 30
        capsule_look("Neck", 0.15, 0.45, SKIN, (0, 0.08, 0)),
        sphere_look("Face", 0.8, SKIN, (0, 0.45, 0)),
        sphere_look("Hair", 0.86, HAIR, (0, 0.55, -0.06), scale=(1.0, 0.78, 1.0)),
        sphere_look("Nose", 0.14, SKIN, (0, 0.42, 0.39)),
    ])


def chest():
    return obj("Chest", position=CHEST, components=[
        body(MASS["Chest"]), box_collider((0.95, 1.4, 0.55), (0, 0.7, 0)),
        cone_joint((1, 0, 0), (0, 0, 1), -30, 25, 25, 20)], children=[  # bow 30, back 25
        capsule_look("Shirt", 0.52, 1.6, SHIRT, (0, 0.68, 0), scale=(1.0, 1.0, 0.62), pattern="stripes",
                     patternColor=SHIRT_STRIPE, patternScale=1.5),
        box_look("Number", (0.36, 0.44, 0.04), NUMBER, (0, 0.8, -0.335)),
        box_look("Collar", (0.5, 0.08, 0.36), SHIRT_STRIPE, (0, 1.38, 0)),
        head(),
        upper_arm("L"),
        upper_arm("R"),
    ])


def lower_leg(side):
    return obj(f"LowerLeg.{side}", position=(0, -UPPER_LEG, 0), components=[
        body(MASS["LowerLeg"]), capsule_collider(0.18, 1.2, (0, -0.52, 0)), hinge_joint(*KNEE)], children=[
        capsule_look("Sock", 0.17, 1.0, SOCKS, (0, -0.55, 0)),
        capsule_look("Band", 0.18, 0.36, SOCK_BAND, (0, -0.18, 0)),
        obj("Foot", position=(0, -LOWER_LEG, 0), components=[box_collider((0.3, 0.22, 0.62), (0, -0.07, 0.14))],
            children=[box_look("Boot", (0.3, 0.22, 0.62), BOOTS, (0, -0.07, 0.14))]),
    ])


def upper_leg(side):
    s = 1 if side == "R" else -1
    # Forward 100, back 25, sideways 30, turned 15.
    joint = cone_joint((1, 0, 0), (0, 0, 1), -25, 100, 30, 15)
    return obj(f"UpperLeg.{side}", position=(s * HIP[0], HIP[1], HIP[2]), components=[
        body(MASS["UpperLeg"]), capsule_collider(0.23, 1.3, (0, -0.55, 0)), joint], children=[
        capsule_look("Shorts", 0.27, 0.78, SHORTS, (0, -0.22, 0)),
        capsule_look("Thigh", 0.21, 1.0, SKIN, (0, -0.62, 0)),
        lower_leg(side),
    ])


def hips():
    return obj("Hips", position=(0, HIPS_Y, 0), components=[
        body(MASS["Hips"]), box_collider((0.85, 0.6, 0.5), (0, 0.05, 0))], children=[
        capsule_look("Pants", 0.46, 0.95, SHORTS, (0, 0.05, 0), scale=(1.0, 1.0, 0.62)),
        chest(),
        upper_leg("L"),
        upper_leg("R"),
    ])


def keeper_kit():
    def part(path, colour, **extra):
        return dict({"path": path, "color": colour}, **extra)
    parts = [
        part(CHEST_P + "/Shirt", KEEPER_SHIRT, pattern="none"),
        part(CHEST_P + "/Number", KEEPER_NUMBER),
        part(CHEST_P + "/Collar", KEEPER_SLEEVE),
        part(BASE + "/Pants", KEEPER_SHORTS),
    ]
    gloves = []
    for side in ("L", "R"):
        parts += [part(arm(side) + "/Sleeve", KEEPER_SHIRT),
                  part(arm(side) + "/Arm", KEEPER_SLEEVE),
                  part(arm(side, True) + "/Forearm", KEEPER_SLEEVE),
                  part(leg(side) + "/Shorts", KEEPER_SHORTS),
                  part(leg(side, True) + "/Sock", KEEPER_SOCKS),
                  part(leg(side, True) + "/Band", KEEPER_BAND)]
        gloves.append(arm(side, True) + "/Glove")
    return {"type": "AIKit", "keeper": parts, "keeperOnly": gloves}


def ai_template():
    # The animator starts disabled: the joints take the authored rest pose as
    # their frames when the pool sets the player up, and Show switches it on.
    return obj("AI", components=[
        {"type": "IkRagdoll"},
        keeper_kit(),
        {"type": "Animator", "controller": "Animations/AIController", "enabled": False},
    ], children=[obj("Armature", children=[hips()])])


# --------------------------------------------------------------------------
# Clips. Keys are (time, {bone: rotation (x, y, z) or ("pos", (x, y, z))}).


def clip(length, loop, keys, interpolation="smooth"):
    """keys: list of (time, {path: {"rot": (x, y, z), "pos": (x, y, z)}})."""
    bones = {}
    for t, pose in keys:
        for path, channels in pose.items():
            b = bones.setdefault(path, {})
            if "rot" in channels:
                b.setdefault("rotation", []).append([round(t, 4)] + r4(channels["rot"]))
            if "pos" in channels:
                b.setdefault("position", []).append([round(t, 4)] + r4(channels["pos"]))
    return {"length": length, "loop": loop, "interpolation": interpolation, "bones": bones}


def limbs(ul=0, ll=0, ur=0, lr=0, al=(0, 0, 0), fl=0, ar=(0, 0, 0), fr=0):
    """Legs: upper bend (x) and knee; arms: upper (x, y, z) and elbow."""
    return {
        leg("L"): {"rot": (ul, 0, 0)}, leg("L", True): {"rot": (ll, 0, 0)},
        leg("R"): {"rot": (ur, 0, 0)}, leg("R", True): {"rot": (lr, 0, 0)},
        arm("L"): {"rot": al}, arm("L", True): {"rot": (fl, 0, 0)},
        arm("R"): {"rot": ar}, arm("R", True): {"rot": (fr, 0, 0)},
    }


def pose(hips_pos=(0, 0, 0), hips_rot=(0, 0, 0), chest=(0, 0, 0), head=(0, 0, 0), **limb):
    p = {BASE: {"pos": hips_pos, "rot": hips_rot}, CHEST_P: {"rot": chest}, HEAD_P: {"rot": head}}
    p.update(limbs(**limb))
    return p


def idle_clip():
    # A ready stance: knees soft, weight forward, breathing.
    def stance(breath):
        return pose(hips_pos=(0, -0.1 - 0.03 * breath, 0), chest=(8 + 2 * breath, 0, 0), head=(-4 - breath, 0, 0),
                    ul=-14, ll=22 + 2 * breath, ur=-14, lr=22 + 2 * breath,
                    al=(-8, 0, -10 - 2 * breath), fl=-20, ar=(-8, 0, 10 + 2 * breath), fr=-20)
    return clip(2.0, True, [(0.0, stance(0)), (1.0, stance(1))])


def run_clip():
    # A stride every 0.25 s: 8 units a second at about 2 units a step.
    def stride(front):
        # One leg reaches forward, the other kicks up behind; the arms swing
        # against the legs.
        left = front == "L"
        reach, kick = (-42, 18), (30, 85)
        ul, ll = reach if left else kick
        ur, lr = kick if left else reach
        sign = 1 if left else -1
        return pose(hips_pos=(0, -0.12, 0), hips_rot=(0, 8 * sign, 0), chest=(14, -14 * sign, 0),
                    head=(-10, 6 * sign, 0), ul=ul, ll=ll, ur=ur, lr=lr,
                    al=(40 * sign, 0, -8), fl=-85, ar=(-40 * sign, 0, 8), fr=-85)

    def passing(swing):
        # Legs passing under the body, which is at its highest.
        swinging, standing = (-20, 95), (5, 30)
        ul, ll = swinging if swing == "L" else standing
        ur, lr = standing if swing == "L" else swinging
        return pose(hips_pos=(0, 0.06, 0), chest=(14, 0, 0), head=(-10, 0, 0), ul=ul, ll=ll, ur=ur, lr=lr,
                    al=(0, 0, -8), fl=-85, ar=(0, 0, 8), fr=-85)

    return clip(0.5, True, [(0.0, stride("L")), (0.125, passing("R")), (0.25, stride("R")), (0.375, passing("L"))])


def save_clip():
    # The dive: IkRagdoll turns the keeper so that it flies along its own up
    # axis, so the stretched body reaches head and hands first.
    start = pose(hips_pos=(0, -0.2, 0), chest=(10, 0, 0), ul=-20, ll=35, ur=-20, lr=35,
                 al=(-20, 0, -20), fl=-30, ar=(-20, 0, 20), fr=-30)
    reach = pose(hips_pos=(0, 0.3, 0), hips_rot=(0, 0, 8), chest=(-12, 15, 6), head=(-20, 10, 0),
                 ul=-10, ll=15, ur=-45, lr=70,
                 al=(-10, 0, -165), fl=-10, ar=(-10, 0, 165), fr=-10)
    stretch = pose(hips_pos=(0, 0.35, 0), hips_rot=(0, 0, 10), chest=(-16, 18, 8), head=(-24, 12, 0),
                   ul=-5, ll=10, ur=-40, lr=60,
                   al=(-6, 0, -172), fl=-4, ar=(-6, 0, 172), fr=-4)
    return clip(0.8, False, [(0.0, start), (0.22, reach), (0.8, stretch)])


def slide_tackle_clip():
    # 0.6333333 s from the trigger to the collapse. The tackle starts 5 units
    # from a ball that may cover that in a quarter of a second, so the first
    # key is already the take-off (the standing knee giving, the right leg
    # reaching at the ball) and the body is down on the hip by 0.16 s; then the
    # slide on the left hip, and the hold. The take-off keeps the head and
    # chest where a ball already on its way meets them.
    takeoff = pose(hips_pos=(0, -0.12, 0.1), hips_rot=(-4, 0, -3), chest=(12, 0, 0), head=(-8, 0, 0),
                   ul=-22, ll=50, ur=-58, lr=8,
                   al=(30, 0, -30), fl=-30, ar=(-30, 0, 30), fr=-40)
    dip = pose(hips_pos=(0, -0.7, 0.7), hips_rot=(-10, 0, -6), chest=(0, 0, 4), head=(6, 0, 0),
               ul=-30, ll=85, ur=-66, lr=6,
               al=(38, 0, -38), fl=-22, ar=(-28, 0, 38), fr=-38)
    down = pose(hips_pos=(0, -1.85, 1.7), hips_rot=(-20, 0, -12), chest=(-28, 0, 8), head=(20, 0, 0),
                ul=-35, ll=100, ur=-76, lr=2,
                al=(45, 0, -45), fl=-15, ar=(-25, 0, 45), fr=-35)
    slide = pose(hips_pos=(0, -1.95, 2.7), hips_rot=(-21, 0, -12), chest=(-30, 0, 8), head=(22, 0, 0),
                 ul=-35, ll=105, ur=-80, lr=0,
                 al=(46, 0, -46), fl=-14, ar=(-25, 0, 46), fr=-35)
    end = pose(hips_pos=(0, -2.0, 3.2), hips_rot=(-22, 0, -12), chest=(-32, 0, 8), head=(24, 0, 0),
               ul=-35, ll=110, ur=-82, lr=0,
               al=(48, 0, -48), fl=-12, ar=(-25, 0, 48), fr=-35)
    return clip(0.6333, False, [(0.0, takeoff), (0.07, dip), (0.16, down), (0.38, slide), (0.6333, end)])


def controller():
    return {
        "defaultState": "Idle",
        "triggers": ["Run", "Save", "SlideTackle"],
        "states": [
            {"name": "Idle", "clip": "Animations/AI/Idle"},
            {"name": "Run", "clip": "Animations/AI/Run"},
            {"name": "Save", "clip": "Animations/AI/Save"},
            {"name": "SlideTackle", "clip": "Animations/AI/SlideTackle"},
        ],
        "transitions": [
            {"from": "Idle", "to": "Run", "trigger": "Run", "duration": 0.15},
            {"from": "Any", "to": "Save", "trigger": "Save", "duration": 0.06},
            {"from": "Any", "to": "SlideTackle", "trigger": "SlideTackle", "duration": 0.05},
        ],
    }


# --------------------------------------------------------------------------
# Output


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "content"))
    args = parser.parse_args()
    write(args.out, "Prefabs/AI/AI", ai_template())
    write(args.out, "Animations/AIController", controller())
    write(args.out, "Animations/AI/Idle", idle_clip())
    write(args.out, "Animations/AI/Run", run_clip())
    write(args.out, "Animations/AI/Save", save_clip())
    write(args.out, "Animations/AI/SlideTackle", slide_tackle_clip())


if __name__ == "__main__":
    main()
