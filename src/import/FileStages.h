#pragma once

#include "import/FileInHand.h"
#include "import/ImportSettings.h"

#include <array>
#include <optional>
#include <span>

namespace pelmora {

// What every stage of a file's way reads: the import's settings, and how a file without a
// category is sorted by its pixel size (nothing where every file has one).
struct StageSettings {
    const ImportSettings& settings;
    const std::optional<SizeSorting>& sorting;
};

// One step of a file's way: takes the file as the stages before left it one step on, or
// settles it with the reason its way ends. What it throws ends the file as failed.
using FileStage = void (*)(FileInHand& file, const StageSettings& with);

// The stages, each on its own.
void refuseNameless(FileInHand& file, const StageSettings& with);
void loadPicture(FileInHand& file, const StageSettings& with);
void sortIntoCategory(FileInHand& file, const StageSettings& with);
void makeSourceImage(FileInHand& file, const StageSettings& with);
void arrange(FileInHand& file, const StageSettings& with);
void decide(FileInHand& file, const StageSettings& with);
void settleUnasked(FileInHand& file, const StageSettings& with);
void encode(FileInHand& file, const StageSettings& with);
void settlePlanned(FileInHand& file, const StageSettings& with);

// A file's way to the source image its category takes. A new step is one function and one
// entry in these lists.
inline constexpr auto kToSource = std::to_array<FileStage>(
    {refuseNameless, loadPicture, sortIntoCategory, makeSourceImage, arrange});
// Then its conversion, decided once; the chooser may be asked about it after this.
inline constexpr auto kToDecision = std::to_array<FileStage>({decide});
// On from there where nobody is asked: to the bytes of its output file, or in a dry run to
// its plan.
inline constexpr auto kToOutput = std::to_array<FileStage>({settleUnasked, encode});
inline constexpr auto kToPlan = std::to_array<FileStage>({settleUnasked, settlePlanned});

// Takes `file` through `stages` in order, until one settles it.
void takeThrough(std::span<const FileStage> stages, FileInHand& file, const StageSettings& with);

} // namespace pelmora
