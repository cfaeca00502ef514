#pragma once

#include <functional>
#include <memory>

class QDialog;

namespace lv {

// Every modal dialog of the program runs through execDialog, so tests can
// drive it. Without a test handler it is dialog.exec(). With one, the dialog
// is shown (not modally), pending events run so its widgets exist and are laid
// out, and the handler gets the real dialog: it may type, click, and return the
// result code that exec() would have given. A dialog still visible after the
// handler is closed with done(result), as a user would have closed it.
using DialogHandler = std::function<int(QDialog&)>;

int execDialog(QDialog& dialog);

// Installs a handler (empty removes it) and returns the one it replaces.
DialogHandler setDialogHandler(DialogHandler handler);
bool hasDialogHandler();

// Installs a handler for the lifetime of a scope:
//
//   lv::ScopedDialogHandler handler([](QDialog& dialog) {
//       auto* box = qobject_cast<QMessageBox*>(&dialog);
//       box->button(QMessageBox::No)->click();
//       return dialog.result();
//   });
class ScopedDialogHandler {
public:
    explicit ScopedDialogHandler(DialogHandler handler);
    ~ScopedDialogHandler();
    ScopedDialogHandler(const ScopedDialogHandler&) = delete;
    ScopedDialogHandler& operator=(const ScopedDialogHandler&) = delete;

    // How many dialogs the handler was given.
    int calls() const { return *m_calls; }

private:
    DialogHandler m_previous;
    std::shared_ptr<int> m_calls;
};

} // namespace lv
