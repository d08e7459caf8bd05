/*
 * Shows what an import would give without writing it to the project. previewImport takes one file
 * through the import stages up to the encoded bytes, decodes those bytes again and measures the
 * decoded image, so the figures describe the output file itself. previewFacts then turns the
 * finished preview into one line of text. A file that cannot be imported ends in an exception,
 * never in a half-filled preview.
 */
#include "import/ImportPreview.h"

#include "colour/ShownError.h"
#include "import/ConversionWords.h"
#include "import/EncodeOutput.h"
#include "import/FileStages.h"
#include "import/ImportRun.h"
#include "import/SourceImage.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pelmora {

namespace {

// Counts palette entries, not distinct colours: two used entries of the same colour count twice.
// Pixels 0, 0, 5, 7 give 3, or 2 when index 0 is see-through.
std::size_t countEntriesShown(const Bitmap& result, bool indexZeroSeeThrough) {
    std::array<bool, 256> used{};
    for (int y = 0; y < result.height(); ++y) {
        const std::uint8_t* row = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            used[row[x]] = true;
        }
    }
    used[0] = used[0] && !indexZeroSeeThrough;
    return std::size_t(std::count(used.begin(), used.end(), true));
}

std::string psnrText(double psnr) {
    // An infinite PSNR means a mean error of zero, which "%.1f" would print as "inf".
    if (std::isinf(psnr)) {
        return "no error";
    }
    char text[32];
    std::snprintf(text, sizeof text, "PSNR %.1f dB", psnr);
    return text;
}

} // namespace

ImportPreview previewImport(const std::string& sourcePath, TImgType category,
                            const ImportSettings& settings) {
    settings.validate(); // as a run would, before any work
    ImportPreview preview;
    preview.sourcePath = sourcePath;
    preview.category = category;
    preview.transparent = settings.transparent.kind;
    // The run's own stages, with the source's straight colours kept for the view.
    FileInHand file;
    file.start({category, sourcePath});
    // Left empty because the category is given, so nothing has to be sorted by size.
    const std::optional<SizeSorting> named;
    const StageSettings with{settings, named};
    takeThrough(kToSource, file, with);
    // A file settled this early has failed and may have no source to copy; its message is thrown
    // further down.
    if (!file.settled) {
        preview.source = file.source->straight;
    }
    takeThrough(kToDecision, file, with);
    takeThrough(kToOutput, file, with);
    if (file.settled) {
        throw Exception(file.outcome.message);
    }
    // Not settled, yet without bytes: no writer took the file type.
    if (!file.bytes) {
        throw Exception(fileMessage(kExportErrorMessage, sourcePath));
    }
    preview.decision = *file.outcome.decision;
    preview.arrangedFrom = file.outcome.arrangedFrom;
    // Moved before the decoding, which therefore has to read preview.bytes and not file.bytes.
    preview.bytes = std::move(*file.bytes);
    preview.result = outputFormatOf(settings.fileType)->decode(preview.bytes);
    preview.shownColors = countEntriesShown(preview.result, preview.indexZeroSeeThrough());
    // An exact conversion has no error to measure; psnr then stays empty and previewFacts leaves
    // it out.
    if (!preview.decision.exact()) {
        preview.psnr = shownPsnr(preview.source.colors, preview.source.seeThrough, preview.result);
    }
    return preview;
}

// Optional parts bring their own separators, " from " before the arranged source and ", " before
// the PSNR, so leaving one out leaves no gap.
std::string previewFacts(const ImportPreview& preview) {
    const ImportPreview& p = preview;
    std::string facts =
        std::to_string(p.result.width()) + " \u00d7 " + std::to_string(p.result.height()) + " " +
        std::string(imgTypeCaption(p.category)) +
        (p.arrangedFrom.empty() ? "" : " from " + p.arrangedFrom) + " \u00b7 transparent " +
        transparentText(p.decision) + " (" + transparentChoiceInfo(p.transparent).found +
        ") \u00b7 " + colorsText(p.decision) + ", " + std::to_string(p.shownColors) +
        (p.shownColors == 1 ? " colour" : " colours");
    if (p.psnr) {
        facts += ", " + psnrText(*p.psnr);
    }
    return facts;
}

} // namespace pelmora
