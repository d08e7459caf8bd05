#include "imagefile/Picture.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    pelmora::RegisterPictureFormats();
    QWidget window;
    window.setWindowTitle("Pelmora 2000");
    window.show();
    return app.exec();
}
