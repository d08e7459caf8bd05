/*
 * Turns the outcome of each file, a problem with a path and the final counts into single lines of
 * JSON. Each builder fills an object whose keys keep the order of the statements, and lineOf
 * writes it out. Paths and messages go in through putText, which notes the keys whose text is not
 * UTF-8; this has to happen while the object is built, because lineOf replaces the bad bytes
 * without saying where.
 */
#include "cli/JsonListing.h"

#include "cli/ListingWords.h"

#include <nlohmann/json.hpp>

namespace pelmora {

namespace {

using Json = nlohmann::ordered_json; // keys in the order written

bool isUtf8(const std::string& text) {
    try {
        (void)Json(text).dump(); // strict: throws on a byte sequence that is not UTF-8
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Text under `key`, or null when empty; text that is not UTF-8 is marked.
void putText(Json& object, const char* key, const std::string& text) {
    if (text.empty()) {
        object[key] = nullptr;
        return;
    }
    object[key] = text;
    if (!isUtf8(text)) {
        // Indexing creates "not_utf8" as null on first use and push_back makes it an array, so an
        // object whose text is all UTF-8 lacks the key.
        object["not_utf8"].push_back(key);
    }
}

std::string lineOf(const Json& object) {
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped.
    // The replace handler keeps a bad byte from throwing here.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A size of zero or less counts as unknown and is written as null.
Json knownSize(int size) {
    return size > 0 ? Json(size) : Json(nullptr);
}

} // namespace

std::string jsonFileLine(const ImportOutcome& r, const std::string& source,
                         const std::string& message) {
    Json line = {{"type", "file"}};
    putText(line, "source", source);
    putText(line, "output", r.output);
    line["category"] = r.category == itNone ? Json(nullptr) : Json(categoryName(r.category));
    line["width"] = knownSize(r.width);
    line["height"] = knownSize(r.height);
    line["transparent"] = r.decision ? Json(transparentText(*r.decision)) : Json(nullptr);
    line["colors"] = r.decision ? Json(colorsText(*r.decision)) : Json(nullptr);
    line["arranged"] = r.arranged.empty() ? Json(nullptr) : Json(r.arranged);
    line["outcome"] = outcomeName(r.kind);
    putText(line, "message", message);
    // From here on a key is left out, not set to null, where it does not apply.
    if (!r.shadowedBy.empty()) {
        putText(line, "shown_instead", r.shadowedBy);
    }
    if (!r.replaces.empty()) {
        putText(line, "replaces", r.replaces);
    }
    if (r.replacesProjectFile) {
        line["replaces_project_file"] = true;
    }
    if (!r.trashedAs.empty()) {
        putText(line, "trashed_as", r.trashedAs);
    }
    return lineOf(line);
}

std::string jsonProblemLine(const std::string& message) {
    Json line = {{"type", "problem"}};
    putText(line, "message", message);
    return lineOf(line);
}

std::string jsonSummaryLine(const BatchCounts& c, bool dryRun) {
    const Json line = {{"type", "summary"},      {"dry_run", dryRun},
                       {"imported", c.imported}, {"uncategorized", c.uncategorized},
                       {"rejected", c.rejected}, {"failed", c.failed},
                       {"replaced", c.replaced}, {"replaced_project_files", c.replacedProjectFiles},
                       {"kept", c.kept},         {"seconds", c.seconds}};
    return lineOf(line);
}

} // namespace pelmora
