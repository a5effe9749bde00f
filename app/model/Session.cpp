/*
 * Scans the list in order; the returned pointer is valid only until AllScenesRef changes.
 */
#include "app/model/Session.h"

namespace voltisk {

const SceneRef* Session::findReference(std::string_view name) const {
    for (const SceneRef& ref : AllScenesRef)
        if (ref.Name == name) return &ref;
    return nullptr;
}

} // namespace voltisk
