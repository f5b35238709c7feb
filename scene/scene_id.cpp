/*
 * Maps each scene id to the name of its enumerator; None, and any value outside the enumeration,
 * falls through to "None".
 */
#include "scene/scene_id.h"

const char* SceneName(SceneId id) {
    switch (id) {
        case SceneId::Start:
            return "Start";
        case SceneId::Opening:
            return "Opening";
        case SceneId::Game:
            return "Game";
        case SceneId::Result:
            return "Result";
        case SceneId::Result2:
            return "Result2";
        case SceneId::None:
            break;
    }
    return "None";
}
