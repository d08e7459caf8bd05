#include "app/WindowSet.h"

#include "gui/about/AboutUnit.h"
#include "gui/import/ImportFormUnit.h"
#include "gui/import/TransChooseUnit.h"
#include "gui/main/AddModeUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/main/ProgressUnit.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/WindowPlacement.h"

namespace pelmora {

namespace {

// Creates a window and publishes it in its unit's global.
template <class Form> std::unique_ptr<Form> create(Form*& global) {
    auto form = std::make_unique<Form>();
    global = form.get();
    return form;
}

} // namespace

WindowSet::WindowSet()
    : main_(create(PelmoraForm)), import_(create(ImportForm)), progress_(create(ProgressForm)),
      transChoose_(create(TransChooseForm)), addMode_(create(AddModeForm)),
      about_(create(AboutForm)) {
    QObject::connect(main_.get(), &TPelmoraForm::aboutRequested, main_.get(), [this] {
        centreOn(*about_, *main_);
        modalDialogs().execDialog(*about_);
    });
}

// The members go in reverse order of creation, dialogs before the main window; the
// globals must not outlive them.
WindowSet::~WindowSet() {
    AboutForm = nullptr;
    AddModeForm = nullptr;
    TransChooseForm = nullptr;
    ProgressForm = nullptr;
    ImportForm = nullptr;
    PelmoraForm = nullptr;
}

QList<QWidget*> WindowSet::windows() const {
    return {main_.get(),        import_.get(),  progress_.get(),
            transChoose_.get(), addMode_.get(), about_.get()};
}

} // namespace pelmora
