# Test files compiled on their own rather than batched with their neighbours: each has a
# file-local name (a helper, a constant, a fixture) that another file of its suite also has.
set(FF_UNITY_SKIP
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/data/SceneLoadTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/PreferencesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/render/RenderRobustnessTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/render/ScreenOverlayTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/PointerTriggerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/game/store/StoreBadDataTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/DemoPrefabTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/GunPlaySceneTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/GunStoreSceneTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/LevelSelectionSceneTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/SaberPlaySceneTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/SaberStoreSceneTest.cpp
)
