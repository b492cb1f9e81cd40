/*
 * Fills the texts by walking the declared fields and using each name as a resource path.
 */
#include "game/data/MyInitData.h"

#include "engine/core/Resources.h"

void MyInitData::loadFromResources() {
    visitFields([](const char* name, std::string& text) {
        // The walk also reaches this field, which keeps its value instead of being looked up as a
        // text.
        if (std::string_view(name) == "namePre") return;
        // Resources logs a missing path itself.
        if (auto found = eng::Resources::loadText(std::string(kResourcePrefix) + name))
            text = std::string(*found);
    });
}

void MyInitData::writeText(std::string& out) const {
    eng::json::writeJson(out, *this);
}

bool MyInitData::overwriteFromText(std::string_view text, std::string* error) {
    return eng::json::overwriteFromJson(*this, text, error);
}
