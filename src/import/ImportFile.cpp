#include "import/ImportFile.h"

#include "colour/Reduce.h"
#include "imagefile/Picture.h"
#include "imagefile/PngInput.h"
#include "imagefile/PngOutput.h"
#include "imagefile/XYZ.h"
#include "import/OutputPath.h"
#include "import/Transparency.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pelmora {

SourceImage LoadSourceImage(const std::string& path) {
    TPicture picture;
    LoadPicture(picture, path);
    SourceImage source;
    if (const TPNGObject* png = pngImageOf(picture);
        png != nullptr && png->TransparencyKind() == trColorKey) {
        source.keyColor = png->KeyColor();
    }
    source.bitmap = ConvertToSourceBitmap(picture);
    return source;
}

std::unique_ptr<Bitmap> MakeWorkingBitmap(SourceImage source, const ImportSettings& settings,
                                          const TransparentChooser& chooser) {
    std::unique_ptr<Bitmap> working = ReduceToPalette(*source.bitmap, rkOctreeSystem,
                                                      TDitherKind(settings.ditherKind), 0, nullptr);
    source.bitmap.reset();
    working->setTransparentColor(source.keyColor ? *source.keyColor
                                                 : working->palette()[0].color());
    if (settings.transparencyMode == 0 && chooser) {
        chooser(*working);
    }
    MoveTransparentToFront(*working);
    return working;
}

std::string OutputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings) {
    const std::string extension = settings.fileType == TImportFileType::png ? ".png" : ".xyz";
    const std::string name = ExtractNameStem(sourcePath) + extension;
    return resolveIgnoringCase(settings.projectFolder, {std::string(ImgTypeFolder(category)), name})
        .string();
}

void WriteWorkingBitmap(const Bitmap& working, const std::string& outputFile,
                        const ImportSettings& settings) {
    const fs::path folder = fs::path(outputFile).parent_path();
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) {
        throw EWriteError("Cannot create the folder " + folder.string() + ": " + error.message());
    }
    if (settings.fileType == TImportFileType::png) {
        SaveAsPNG(working, outputFile, settings.pngLevel);
    } else {
        SaveAsXYZ(working, outputFile, settings.xyzLevel);
    }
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
