#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/StartFiles.h"
#include "app/WindowSet.h"
#include "gui/main/PelmoraUnit.h"
#include "imagefile/Picture.h"
#include "platform/TemporaryFiles.h"

int main(int argc, char* argv[]) {
    // Before the application object, which would need a display.
    if (const auto status = pelmora::answerWithoutWindow(argc, argv)) {
        return *status;
    }
    // Takes Qt's own options (-style, -platform, ...) out of argv.
    pelmora::TApplication app(argc, argv);
    pelmora::removeTemporaryFilesOnTermination();
    pelmora::WindowSet windows;
    // Hidden dialogs do not keep the loop alive: closing the main window ends it.
    windows.mainWindow().show();
    pelmora::addFilesOnceShown(windows.mainWindow(), pelmora::filesToOpen(argc, argv));
    return app.exec();
}
