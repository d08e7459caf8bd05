#pragma once

#include "imagefile/Picture.h"
#include "import/Conversion.h"
#include "import/ImportOutcome.h"
#include "import/SourceImage.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// One file on its way through the stages of an import, with what they have made of it so
// far: its picture once loaded, its source image, its conversion once decided (held while
// the chooser asks), the bytes of its output file once encoded (none where no writer took
// it). A settled file has ended its way, and its outcome says why; one that failed keeps the
// error, for a front end that stops at the first.
struct FileInHand {
    std::string path;
    ImportOutcome outcome;
    bool settled = false;
    std::exception_ptr error;
    std::unique_ptr<TPicture> picture;
    std::optional<SourceImage> source;
    Conversion conversion;
    std::optional<std::vector<std::uint8_t>> bytes;

    // Starts the way of `job`, afresh.
    void start(const ImportJob& job) {
        *this = {};
        path = job.sourcePath;
        outcome.category = job.category;
    }
    void settle(ImportOutcome::Kind kind, std::string message = {}) {
        outcome.kind = kind;
        outcome.message = std::move(message);
        settled = true;
    }
    void fail(ImportOutcome::Kind kind, std::string message, std::exception_ptr cause) {
        settle(kind, std::move(message));
        error = std::move(cause);
    }
};

} // namespace pelmora
