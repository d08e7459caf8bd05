#include "app/Application.h"
#include "imagefile/Picture.h"

#include <gtest/gtest.h>

// GUI tests run inside the program's own application object (offscreen under ctest).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Window tests never need a display; test discovery runs without ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    pelmora::TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
