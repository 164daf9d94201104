# The bot's benchmark runs its planner and roll search, which live with the
# launcher rather than in the game's libraries.
if(TARGET bench_autoplay)
  target_sources(bench_autoplay PRIVATE src/app/AutoplayDefenders.cpp src/app/AutoplayPitchMap.cpp
    src/app/AutoplayHeightField.cpp)
endif()
