/*
 * Turns one image file into a paletted bitmap and then into the bytes of a .png or .xyz file in
 * the project. The data goes from LoadSourceImage through MakeWorkingBitmap, which reduces it and
 * settles its transparent colour, to EncodeWorkingBitmap and WriteOutputFile; ImportFile runs that
 * whole chain. The source is handed on by move and used up by the reduction, so whatever is needed
 * from its pixels has to be read before that. ConvertSourceImage stops at the bytes and writes no
 * file.
 */
#include "import/ImportFile.h"

#include "colour/Reduce.h"
#include "imagefile/Picture.h"
#include "imagefile/PngInput.h"
#include "imagefile/PngOutput.h"
#include "imagefile/XYZFormat.h"
#include "import/KeepTransparentPixels.h"
#include "import/OutputPath.h"
#include "import/SourceTransparency.h"
#include "import/Transparency.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pelmora {

namespace {

// Makes one level only, so the parent must exist. A folder that is already there is no error.
void createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) {
        throw EWriteError("Cannot create the folder " + folder.string() + ": " + error.message());
    }
}

} // namespace

SourceImage LoadSourceImage(const std::string& path) {
    TPicture picture;
    LoadPicture(picture, path);
    SourceImage source;
    if (const TPNGObject* png = pngImageOf(picture);
        png != nullptr && png->TransparencyKind() == trColorKey) {
        source.keyColor = png->KeyColor();
    }
    source.bitmap = ConvertToSourceBitmap(picture);
    MarkPaletteTransparency(picture, source);
    // Kept as a separate colour because ReduceSourceImage drops the bitmap before the transparent
    // colour is chosen.
    source.topLeftColor = source.bitmap->pixel(0, 0);
    return source;
}

std::unique_ptr<Bitmap> ReduceSourceImage(SourceImage source, TDitherKind ditherKind,
                                          const TransparentChoice& choice) {
    std::unique_ptr<Bitmap> working =
        ReduceToPalette(*source.bitmap, rkOctreeSystem, ditherKind, 0, nullptr);
    // Frees the unreduced pixels as soon as the reduction is done; the colours recorded in the
    // source stay usable for the choice below.
    source.bitmap.reset();
    working->setTransparentColor(
        chosenTransparentColor(source, choice).value_or(working->palette()[0].color()));
    if (choice.kind == TransparentChoice::given) {
        working->setTransparent(true);
    }
    return working;
}

std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser) {
    const bool choosing = settings.transparencyMode == TTransparencyMode::choose;
    // While choosing, the colour in the settings is passed over, and a default choice gives the
    // chooser its starting colour.
    const TransparentChoice choice = choosing ? TransparentChoice{} : settings.transparent;
    // Worked out before the move below empties the source.
    const std::vector<bool> keep = PixelsToKeepTransparent(source, choice);
    std::unique_ptr<Bitmap> working =
        ReduceSourceImage(std::move(source), settings.ditherKind, choice);
    // The chooser's answer is not looked at: when the user does not confirm, the starting colour
    // stays and the steps below run all the same.
    if (choosing && chooser) {
        chooser(*working);
    }
    MoveTransparentToFront(*working);
    // Has to follow the move to the front, because the kept pixels belong on index 0 of the final
    // palette order.
    if (!keep.empty()) {
        KeepTransparentPixels(*working, keep);
    }
    return working;
}

std::string OutputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings) {
    const std::string extension = settings.fileType == TImportFileType::png ? ".png" : ".xyz";
    const std::string name = ExtractNameStem(sourcePath) + extension;
    return resolveIgnoringCase(settings.projectFolder, {std::string(ImgTypeFolder(category)), name})
        .string();
}

void CreateCategoryFolder(TImgType category, const ImportSettings& settings) {
    createFolder(
        resolveIgnoringCase(settings.projectFolder, {std::string(ImgTypeFolder(category))}));
}

std::optional<std::vector<std::uint8_t>> EncodeWorkingBitmap(const Bitmap& working,
                                                             const ImportSettings& settings) {
    MemorySink sink;
    switch (settings.fileType) {
    case TImportFileType::png: {
        PngEncoder encoder(working);
        encoder.setDeflateLevel(settings.pngLevel);
        encoder.save(sink);
        return sink.bytes();
    }
    case TImportFileType::xyz:
        writeXYZ(working, settings.xyzLevel, sink);
        return sink.bytes();
    }
    // Reached only by a value outside the two file types.
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ConvertSourceImage(SourceImage source,
                                                            const ImportSettings& settings) {
    // Mode 0 would make MakeWorkingBitmap pass over settings.transparent, so the copy is put in
    // mode 1, where that choice counts.
    ImportSettings unattended = settings;
    unattended.transparencyMode = TTransparencyMode::firstPaletteEntry;
    return EncodeWorkingBitmap(*MakeWorkingBitmap(std::move(source), unattended), settings);
}

void WriteOutputFile(const std::string& outputFile, std::span<const std::uint8_t> bytes) {
    createFolder(fs::path(outputFile).parent_path());
    writeFileAtomically(outputFile, [&](ByteSink& file) { file.write(bytes); });
}

bool WriteWorkingBitmap(const Bitmap& working, const std::string& outputFile,
                        const ImportSettings& settings) {
    // The output is complete in memory before the folder or file is touched, so an encoder that
    // throws leaves the project as it was.
    const auto bytes = EncodeWorkingBitmap(working, settings);
    if (bytes) {
        WriteOutputFile(outputFile, *bytes);
    }
    return bytes.has_value();
}

std::string ImportFile(const std::string& sourcePath, TImgType category,
                       const ImportSettings& settings, const TransparentChooser& chooser) {
    std::unique_ptr<Bitmap> working =
        MakeWorkingBitmap(LoadSourceImage(sourcePath), settings, chooser);
    const std::string outputFile = OutputFileFor(sourcePath, category, settings);
    WriteWorkingBitmap(*working, outputFile, settings);
    return outputFile;
}

} // namespace pelmora
