/*
 * Date box built on TextBoxControl. m_conteudo holds the stored form of the date, while Text1
 * shows either the shown form or, during editing, the stored one. The text is parsed against
 * today's date by ValidaData, which runs on Enter, Escape, focus loss and every setConteudo. A
 * rejected text clears both forms and shows a message. The spin pair and the Up and Down keys move
 * the stored date by one day, and F4 opens the calendar picker. With DataSys set, today's date is
 * written in when the flag is set and again on each non-spontaneous show. The flags m_leaving,
 * m_picking and m_releasing keep the handlers that run nested event loops from running again
 * inside themselves.
 */
#include "controls/ui/QDatas.h"

#include "controls/TypedDate.h"
#include "controls/ui/UpDownButtons.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/frmCalendario.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

using namespace lv::controls;

namespace {

QString invalidDateText()
{
    return QStringLiteral("Data Inválida !");
}

bool isDigitOrDash(qint16 key)
{
    // Only these characters, with Backspace, Enter and Escape, get into the box; text1KeyPress
    // drops the rest.
    return (key >= '0' && key <= '9') || key == '-';
}

} // namespace

QDatas::QDatas(QWidget* parent)
    : TextBoxControl(parent, 2865, 990), UpDown1(new UpDownButtons(this)), m_qdiv(std::make_unique<QDiv>())
{
    setObjectName(QStringLiteral("QDatas"));
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    connect(UpDown1, &UpDownButtons::UpClick, this, [this] { stepDays(1); });
    connect(UpDown1, &UpDownButtons::DownClick, this, [this] { stepDays(-1); });
    layoutChildren();
}

QDatas::~QDatas() = default;

void QDatas::setDataSys(bool vNewValue)
{
    // Clearing the flag leaves the date already shown.
    m_dataSys = vNewValue;
    if (!vNewValue)
        return;
    const QDate today = lv::clock::today();
    // The same day goes into both forms, so they agree.
    Text1->setText(datebox::shownForm(today));
    m_conteudo = datebox::storedForm(today);
}

QFont QDatas::Fonte() const
{
    return Text1->font();
}

void QDatas::setFonte(const QFont& vNewValue)
{
    Text1->setFont(vNewValue);
}

QString QDatas::LongData() const
{
    const std::optional<QString> text = datebox::longDate(m_conteudo);
    // An empty or unreadable stored date raises a type mismatch to the caller.
    if (!text)
        throw lv::RaisedError::typeMismatch();
    return *text;
}

void QDatas::setConteudo(const QString& vNewValue)
{
    QString value = vNewValue;
    // A blank text passes without a message. An unreadable one is reported and cleared before
    // ValidaData sets m_conteudo.
    if (!lv::text::trimBlanks(value).isEmpty() && !datebox::readDate(value)) {
        lv::msgBox(invalidDateText());
        value.clear();
    }
    Text1->setText(value);
    ValidaData();
}

void QDatas::ReadProperties(const PropertyBag& bag)
{
    // DataSys is read first, so the saved Conteudo is then written over today's date.
    setDataSys(bag.readBool(QStringLiteral("DataSys"), false));
    setConteudo(bag.readText(QStringLiteral("Conteudo"), QString()));
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    setFonte(bag.readFont(QStringLiteral("Fonte"), Text1->font()));
}

void QDatas::WriteProperties(PropertyBag& bag) const
{
    bag.writeBool(QStringLiteral("DataSys"), m_dataSys, false);
    bag.writeText(QStringLiteral("Conteudo"), m_conteudo, QString());
    bag.writeBool(QStringLiteral("Enabled"), Enabled(), true);
    bag.writeFont(QStringLiteral("Fonte"), Text1->font());
}

void QDatas::showEvent(QShowEvent* event)
{
    CompositeControl::showEvent(event);
    // A spontaneous show, one coming from the window system, leaves the content alone; each show
    // made by the program sets today again.
    if (m_dataSys && !event->spontaneous())
        setConteudo(datebox::storedForm(lv::clock::today()));
}

void QDatas::layoutChildren()
{
    const int spinWidth = lv::twips::toPixelsX(kSpinWidthTwips);
    Text1->setGeometry(0, 0, std::max(1, width() - spinWidth), height());
    UpDown1->setGeometry(Text1->width(), 0, spinWidth, Text1->height());
}

bool QDatas::text1OwnKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
        // The keys are consumed, and the step starts from m_conteudo, not from the text being
        // typed.
        stepDays(key.key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (key.key() == Qt::Key_F4) {
        pickDate();
        return true;
    }
    return false;
}

// True when the key is dropped.
bool QDatas::text1KeyPress(qint16 KeyAscii)
{
    if (KeyAscii == kKeyBackspace)
        return false;
    if (KeyAscii == kKeyEnter || KeyAscii == kKeyEscape) {
        ValidaData();
        // Validating first lets the host's KeyPress see the normalised content; the key itself
        // never reaches the box.
        KeyPress.raise(KeyAscii);
        return true;
    }
    return !isDigitOrDash(KeyAscii);
}

void QDatas::text1KeyUp(const QKeyEvent& key)
{
    const bool watchedKey = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Up
                            || key.key() == Qt::Key_Down;
    if (!watchedKey || m_releasing)
        return;
    const QScopedValueRollback releasing(m_releasing, true);
    const QPointer<QLineEdit> box(Text1);
    // Pending events run before the text is selected, and the QPointer checks that the box still
    // exists after them.
    QCoreApplication::processEvents();
    if (box)
        box->selectAll();
}

void QDatas::text1GotFocus()
{
    // During editing the box shows the stored form.
    Text1->setText(m_conteudo);
    selectText1();
}

void QDatas::text1LostFocus()
{
    // The rejection's message box takes the focus and gives it back.
    if (m_leaving)
        return;
    const QScopedValueRollback leaving(m_leaving, true);
    ValidaData();
    const QString shown = Text1->text();
    // After ValidaData, a blank text or one that reads as a date is kept; anything else is
    // rejected.
    if (lv::text::trimBlanks(shown).isEmpty() || datebox::readDate(shown))
        return;
    rejectDate();
}

void QDatas::ValidaData()
{
    const datebox::Parsed parsed = datebox::parse(Text1->text(), lv::clock::today(), *m_qdiv);
    if (parsed.outcome == datebox::Outcome::Rejected) {
        rejectDate();
        return;
    }
    m_conteudo = parsed.stored;
    Text1->setText(parsed.shown);
}

void QDatas::rejectDate()
{
    m_conteudo.clear();
    Text1->clear();
    lv::msgBox(invalidDateText());
    // The focus goes back to the box so the date can be typed again.
    Text1->setFocus();
}

void QDatas::pickDate()
{
    // The picker runs its own event loop.
    if (m_picking)
        return;
    const QScopedValueRollback picking(m_picking, true);
    const QPointer<QDatas> self(this);
    // The picker starts from the stored date. The QPointer detects the control being destroyed
    // during the picker's event loop.
    const QString chosen = frmCalendario::Calendario(m_conteudo, QString());
    if (!self)
        return;
    // setConteudo checks the chosen text like any other written value.
    setConteudo(chosen);
    Text1->setFocus();
}

void QDatas::stepDays(int days)
{
    const std::optional<QDate> date = datebox::readDate(m_conteudo);
    // With no readable stored date, for example an empty box, the step does nothing.
    if (!date)
        return;
    // QDate::addDays crosses months and years: 31 January plus one day gives 1 February.
    const QDate moved = date->addDays(days);
    Text1->setText(datebox::shownForm(moved));
    m_conteudo = datebox::storedForm(moved);
}
