/*
 * Tests execDialog, the seam through which dialogs are shown. With no handler installed, it runs
 * the dialog modally. With a ScopedDialogHandler installed, it shows the dialog non-modally with
 * its layout done and hands it to the handler. The handler's return value then becomes the
 * dialog's result, and execDialog closes the dialog if the handler left it open. A newer handler
 * replaces the current one until it is destroyed, and dialogs opened inside a handler reach the
 * same active handler.
 */
#include "platform/ui/DialogSeam.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace lv;

// A small dialog with a text box and OK / Cancel.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        // These connections are what make a click on OK or Cancel end the dialog.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit* edit;
    QDialogButtonBox* buttons;
};

TEST(DialogSeam, WithoutAHandlerTheDialogRunsModally)
{
    ASSERT_FALSE(hasDialogHandler());
    NameDialog dialog;
    bool wasModal = false;
    // The zero-delay timer fires once exec's event loop is running, so it sees the dialog as modal
    // and visible and then ends it.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = dialog.isModal() && dialog.isVisible();
        dialog.edit->setText(QStringLiteral("typed"));
        dialog.accept();
    });
    EXPECT_EQ(execDialog(dialog), QDialog::Accepted);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("typed"));
}

TEST(DialogSeam, HandlerGetsTheShownDialogWithItsWidgetsLaidOut)
{
    NameDialog dialog;
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
    ScopedDialogHandler handler([](QDialog& d) {
        auto& named = static_cast<NameDialog&>(d);
        EXPECT_TRUE(d.isVisible());
        // The dialog is shown non-modally, so the handler can drive it step by step before
        // returning.
        EXPECT_FALSE(d.isModal());
        EXPECT_GT(named.edit->width(), 0);
        EXPECT_TRUE(named.edit->isVisible());
        QTest::keyClicks(named.edit, QStringLiteral("Lisboa"));
        named.buttons->button(QDialogButtonBox::Ok)->click();
        // Clicking OK has already hidden the dialog before the handler returns.
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    EXPECT_TRUE(hasDialogHandler());
    EXPECT_EQ(execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("Lisboa"));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(handler.calls(), 1);
}

TEST(DialogSeam, DialogLeftOpenIsClosedWithTheHandlersResult)
{
    NameDialog dialog;
    int finished = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { finished = r; });
    {
        // The handler leaves the dialog open and returns 7. execDialog closes the dialog with that
        // code, which also reaches the finished signal.
        ScopedDialogHandler handler([](QDialog&) { return 7; });
        EXPECT_EQ(execDialog(dialog), 7);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 7);
    EXPECT_EQ(finished, 7);
    EXPECT_FALSE(hasDialogHandler()) << "the scope removed the handler";
}

TEST(DialogSeam, HandlerResultWinsOverTheDialogsOwn)
{
    NameDialog dialog;
    ScopedDialogHandler handler([](QDialog& d) {
        // The dialog rejected itself, yet the Accepted value the handler returns is what result()
        // reports afterwards.
        d.reject();
        return QDialog::Accepted;
    });
    EXPECT_EQ(execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DialogSeam, NestedDialogsReachTheSameHandlerAndScopesRestore)
{
    int depth = 0;
    int maxDepth = 0;
    ScopedDialogHandler outer([&](QDialog& d) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (depth == 1) {
            QDialog inner(&d);
            // The inner dialog goes to the same outer handler at depth 2, which returns 2 without
            // opening another.
            EXPECT_EQ(execDialog(inner), 2);
        }
        --depth;
        return 2;
    });
    {
        // While `replaced` lives, dialogs get 5 and the outer handler is never called. Its two
        // calls are the outer dialog and the nested one.
        ScopedDialogHandler replaced([](QDialog&) { return 5; });
        QDialog d;
        EXPECT_EQ(execDialog(d), 5);
    }
    QDialog d;
    EXPECT_EQ(execDialog(d), 2);
    EXPECT_EQ(maxDepth, 2);
    EXPECT_EQ(outer.calls(), 2);
}

TEST(DialogSeam, DialogDeletedOnCloseIsNotTouchedAfterwards)
{
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    ScopedDialogHandler handler([](QDialog& d) {
        d.close();
        return 3;
    });
    // The handler's close schedules deletion. execDialog still returns the handler's 3, and
    // flushing the deferred delete shows the dialog is gone.
    EXPECT_EQ(execDialog(*dialog), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
