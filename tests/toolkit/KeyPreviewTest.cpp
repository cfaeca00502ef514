/*
 * Drives a real window through QTest to check four things: a KeyPreview attached to the window
 * filters typed characters, Enter and Esc on controls tagged "1" become focus moves, a separate
 * window is left alone, and selectTextOnFocus and QDiv::Sel select a box's whole text. Each test
 * builds its own PreviewWindow, whose focus order follows the order its boxes are created in.
 */
#include "toolkit/ui/KeyPreview.h"

#include "toolkit/QDiv.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window with key preview: txtAntes, txtCampo (tag "1"), txtDepois in tab
// order, and the boxes the cases type into.
class PreviewWindow {
public:
    // Tags the boxes the cases need: txtTagEspaco carries "1 " as a near miss, and txtSenha is a
    // tagged password box. Waiting for activation lets key events and focus changes take effect
    // before any case runs.
    PreviewWindow()
    {
        window.setObjectName(u"frmTeclas"_s);
        auto* layout = new QVBoxLayout(&window);
        for (const QString& name : {u"txtAntes"_s, u"txtCampo"_s, u"txtSemTag"_s, u"txtTagEspaco"_s,
                                    u"txtSenha"_s, u"txtDepois"_s}) {
            auto* box = new QLineEdit(&window);
            box->setObjectName(name);
            layout->addWidget(box);
        }
        box(u"txtCampo"_s)->setProperty(lv::ui::kTagProperty, u"1"_s);
        box(u"txtTagEspaco"_s)->setProperty(lv::ui::kTagProperty, u"1 "_s);
        box(u"txtSenha"_s)->setProperty(lv::ui::kTagProperty, u"1"_s);
        box(u"txtSenha"_s)->setEchoMode(QLineEdit::Password);
        new lv::ui::KeyPreview(window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* box(const QString& name) { return window.findChild<QLineEdit*>(name); }

    QWidget window;
};

void typeCharacter(QWidget* into, char16_t character)
{
    const QChar typed(character);
    // Letters' Qt::Key values equal their upper-case Unicode codes, so the upper-cased character
    // serves as the key code; the text argument is what the box would insert.
    QTest::sendKeyEvent(QTest::Click, into, static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                        Qt::NoModifier);
}

TEST(KeyPreview, FiltersTheCharactersTypedIntoTheWindow)
{
    const struct {
        const char* what;
        const char16_t* box;
        char16_t typed;
        const char16_t* text;
    } cases[] = {
        {"apostrophe arrives as backquote", u"txtCampo", u'\'', u"`"},
        {"tilde dropped", u"txtCampo", u'~', u""},
        {"caret dropped", u"txtSemTag", u'^', u""},
        {"backquote dropped", u"txtSemTag", u'`', u""},
        {"acute dropped", u"txtCampo", u'\u00B4', u""},
        {"diaeresis dropped", u"txtCampo", u'\u00A8', u""},
        {"letters pass", u"txtCampo", u'a', u"a"},
        {"accented letters pass", u"txtCampo", u'\u00E1', u"\u00E1"},
        {"password keeps the apostrophe", u"txtSenha", u'\'', u"'"},
        {"password keeps the acute", u"txtSenha", u'\u00B4', u"\u00B4"},
        {"password keeps the tilde", u"txtSenha", u'~', u"~"},
    };
    PreviewWindow w;
    // One window serves every case; clearing and refocusing the box first limits each result to
    // the one character typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* box = w.box(QString::fromUtf16(c.box));
        box->clear();
        box->setFocus();
        typeCharacter(box, c.typed);
        EXPECT_EQ(box->text(), QString::fromUtf16(c.text));
    }
}

TEST(KeyPreview, EnterAndEscMoveTheFocusOnlyOnControlsTaggedOne)
{
    const struct {
        const char* what;
        const char16_t* box;
        Qt::Key key;
        const char16_t* focusAfter;
        bool reachesControl;
    } cases[] = {
        {"Enter moves on", u"txtCampo", Qt::Key_Return, u"txtSemTag", false},
        {"keypad Enter moves on", u"txtCampo", Qt::Key_Enter, u"txtSemTag", false},
        {"Esc moves back", u"txtCampo", Qt::Key_Escape, u"txtAntes", false},
        {"Enter without a tag reaches the box", u"txtSemTag", Qt::Key_Return, u"txtSemTag", true},
        {"a tag with a blank does not count", u"txtTagEspaco", Qt::Key_Return, u"txtTagEspaco", true},
        {"Enter in a password box moves on", u"txtSenha", Qt::Key_Return, u"txtDepois", false},
        {"Esc in a password box moves back", u"txtSenha", Qt::Key_Escape, u"txtTagEspaco", false},
    };
    PreviewWindow w;
    // Focus moves follow creation order: txtCampo goes on to txtSemTag or back to txtAntes, and
    // txtSenha goes on to txtDepois or back to txtTagEspaco. The text staying "abc" shows the key
    // neither inserted nor removed anything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* box = w.box(QString::fromUtf16(c.box));
        box->setText(u"abc"_s);
        box->setFocus();
        QSignalSpy returnPressed(box, &QLineEdit::returnPressed);
        QTest::keyClick(box, c.key);
        EXPECT_EQ(QApplication::focusWidget(), w.box(QString::fromUtf16(c.focusAfter)));
        EXPECT_EQ(box->text(), u"abc"_s);
        // QLineEdit emits returnPressed only for Return and Enter, so for Esc the count would be
        // zero either way and would prove nothing.
        if (c.key != Qt::Key_Escape) {
            EXPECT_EQ(returnPressed.count(), c.reachesControl ? 1 : 0);
        }
    }
}

TEST(KeyPreview, OtherWindowsAreLeftAlone)
{
    // The preview window exists but is not active; the other box is tagged "1" yet keeps its
    // apostrophe and its focus, so the filter acts only within the window it was attached to.
    PreviewWindow w;
    QLineEdit other;
    other.setProperty(lv::ui::kTagProperty, u"1"_s);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    typeCharacter(&other, u'\'');
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_EQ(other.text(), u"'"_s);
    EXPECT_EQ(QApplication::focusWidget(), &other);
}

TEST(SelectTextOnFocus, ClickOrTabSelectsTheWholeText)
{
    PreviewWindow w;
    QLineEdit* box = w.box(u"txtDepois"_s);
    box->setText(u"12-05-2024"_s);
    lv::ui::selectTextOnFocus(*box);

    w.box(u"txtAntes"_s)->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_TRUE(box->hasFocus());
    // Polled rather than checked at once, so a selection made after the focus event returns still
    // counts.
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->selectedText() == u"12-05-2024"_s; }));

    w.box(u"txtAntes"_s)->setFocus();
    // Deselecting first makes the second check prove that a focus given from code selects the text
    // again.
    box->deselect();
    box->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->selectedText() == u"12-05-2024"_s; }));
}

TEST(SelectTextOnFocus, QDivSelGivesTheBoxTheFocusWithItsWholeText)
{
    PreviewWindow w;
    QLineEdit* box = w.box(u"txtCampo"_s);
    box->setText(u"09:30:00"_s);
    w.box(u"txtAntes"_s)->setFocus();
    // Checked without waiting, since Sel gives the focus and selects the text in the same call.
    gQDiv().Sel(box);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), u"09:30:00"_s);
    gQDiv().Sel(static_cast<QLineEdit*>(nullptr)); // no box: nothing happens
}

} // namespace
