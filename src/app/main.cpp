#include "app/Application.h"
#include "app/WindowSet.h"
#include "gui/main/PelmoraUnit.h"
#include "imagefile/Picture.h"
#include "platform/TemporaryFiles.h"

int main(int argc, char* argv[]) {
    pelmora::TApplication app(argc, argv);
    pelmora::removeTemporaryFilesOnTermination();
    pelmora::registerPictureFormats();
    pelmora::WindowSet windows;
    // Hidden dialogs do not keep the loop alive: closing the main window ends it.
    windows.mainWindow().show();
    return app.exec();
}
