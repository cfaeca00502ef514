/*
 * Runs the login window: three boxes for server, login and password, a list of companies and two
 * buttons in a frame. The constructor restores the remembered server, login and window height and
 * centres the window. A programmatic show arms one activation that queues a company listing, and
 * leaving the password box for another control queues one too. Listing and entering go through
 * m_login. The handlers pump events, so m_busy makes any handler that arrives meanwhile do
 * nothing. Every close saves the server, the login and the outer height.
 */
#include "session/ui/frmLogin.h"

#include "platform/ui/ScreenTwips.h"
#include "session/LoginWindow.h"
#include "session/ui/WMenu.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TextBoxes.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace loginwindow = lv::session::loginwindow;

namespace {

constexpr int kBoxMaxLength = 128;

// Pending events, activation and focus among them, run here, so the handlers can be re-entered;
// that is why each of them checks m_busy.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// The three boxes share left, width and height and differ only in top: 120, 480 and 840, one row
// of 360 apart.
QLineEdit* makeBox(QWidget* parent, const QString& name, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(lv::ui::pixelRect(1440, top, 5295, 255));
    box->setFrame(false);
    box->setMaxLength(kBoxMaxLength);
    box->setProperty(lv::ui::kTagProperty, u"1"_s);
    lv::ui::selectTextOnFocus(*box);
    return box;
}

QFont boldFont(const QFont& base, qreal points)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

} // namespace

frmLogin::frmLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      txtServidor(makeBox(this, u"txtServidor"_s, 120)),
      txtLogin(makeBox(this, u"txtLogin"_s, 480)),
      txtPassword(makeBox(this, u"txtPassword"_s, 840)),
      lvwEmpresas(new lv::ListView(this)),
      fraButt(new QFrame(this)),
      cmdValidar(new lv::ui::PictureButton(u"&Entrar"_s, fraButt)),
      cmdFechar(new lv::ui::PictureButton(u"&Fechar"_s, fraButt)),
      Line1(new QFrame(fraButt))
{
    setObjectName(u"frmLogin"_s);
    // Qt deletes the window once it closes, so the pointer showLogin returns must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Acesso ao LUMIVART"_s);
    // The window's controls were laid out for an 8.25-point face.
    QFont face = font();
    face.setPointSizeF(8.25);
    setFont(face);
    buildControls();

    const loginwindow::Remembered remembered = loginwindow::readRemembered();
    // The width is set first, keeping the current height, because setOuterHeight then sets the
    // height of the whole window from the remembered one.
    resize(lv::twips::toPixelsX(loginwindow::kWidth), height());
    // The kept height is the whole window's, caption and border included.
    lv::ui::setOuterHeight(*this, lv::twips::toPixelsY(loginwindow::layoutFor(remembered.height).height));
    // Without a screen the window stays where Qt placed it.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Two columns, code and description.
    lv::gPelkToolkit().Cria_lvwLISTA(lvwEmpresas->list(), u"Código,1000/Descrição,4000/"_s);
    txtServidor->setText(remembered.server);
    txtLogin->setText(remembered.login);
    // Called once here and again on every resize.
    applyLayout();
}

frmLogin* frmLogin::showLogin(const QString& password)
{
    // No parent, so a top-level window; the password is set before show so the queued activation
    // finds it filled.
    auto* window = new frmLogin;
    window->txtPassword->setText(password);
    window->show();
    window->activateWindow();
    return window;
}

void frmLogin::buildControls()
{
    const QString captions[] = {u"Servidor de SQL"_s, u"Utilizador"_s, u"Password"_s, u"Empresa"_s};
    // Label i sits at top 120 + 360·i, so labels 0 to 2 line up with the boxes at 120, 480 and
    // 840, and label 3 with the list at 1200.
    for (int i = 0; i < int(Label1.size()); ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(u"Label1"_s);
        lv::ui::setArrayIndex(*label, i);
        label->setGeometry(lv::ui::pixelRect(120, 120 + 360 * i, 1335, 255));
        // Wider faces than the designed one would run the caption under the box.
        QFont narrower = label->font();
        narrower.setStretch(QFont::SemiCondensed);
        label->setFont(narrower);
        Label1[std::size_t(i)] = label;
    }

    txtServidor->setFont(boldFont(font(), 8.25));
    txtLogin->setFont(boldFont(font(), 8.25));
    txtPassword->setFont(boldFont(font(), 12));
    lv::ui::maskPassword(*txtPassword);
    // The filter on the password box is what turns leaving it into a company listing.
    txtPassword->installEventFilter(this);

    lvwEmpresas->setObjectName(u"lvwEmpresas"_s);
    lvwEmpresas->setProperty(lv::ui::kTagProperty, u"1"_s);
    lvwEmpresas->setToolTip(u"Duplo Click para Seleccionar a Empresa"_s);

    fraButt->setObjectName(u"fraButt"_s);
    fraButt->setFrameShape(QFrame::NoFrame);
    const std::pair<lv::ui::PictureButton*, std::pair<QString, QStyle::StandardPixmap>> buttons[] = {
        {cmdValidar, {u"cmdValidar"_s, QStyle::SP_DialogApplyButton}},
        {cmdFechar, {u"cmdFechar"_s, QStyle::SP_DialogCloseButton}},
    };
    // Each button starts 1320 after the previous one: "Entrar" at 120, "Fechar" at 1440.
    int left = 120;
    for (const auto& [button, look] : buttons) {
        button->setObjectName(look.first);
        button->setIcon(style()->standardIcon(look.second, nullptr, button));
        button->setIconSize(QSize(32, 32));
        button->setProperty(lv::ui::kTagProperty, u"1"_s);
        button->setGeometry(lv::ui::pixelRect(left, 240, 1215, 855));
        left += 1320;
    }
    Line1->setObjectName(u"Line1"_s);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(lv::ui::pixelRect(120, 105, 6600, 30));

    setTabOrder(txtServidor, txtLogin);
    setTabOrder(txtLogin, txtPassword);
    setTabOrder(txtPassword, lvwEmpresas);
    setTabOrder(lvwEmpresas, cmdValidar);
    setTabOrder(cmdValidar, cmdFechar);

    lv::ui::addFrameTemplates(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdValidar, &QPushButton::clicked, this, &frmLogin::enter);
    connect(cmdFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(lvwEmpresas, &QAbstractItemView::doubleClicked, this, &frmLogin::enterFromList);
    connect(lvwEmpresas, &lv::ListView::ColumnClick, this, &frmLogin::sortByColumn);
}

// The width is fixed and the height has a minimum, both of the whole window;
// the list and the buttons follow the height.
void frmLogin::applyLayout()
{
    // The kept sizes are of the whole window, so the frame's own size is taken off. max(1, …)
    // keeps the limits positive when the decoration is larger than the kept size.
    const QSize decoration = frameGeometry().size() - size();
    setFixedWidth(std::max(1, lv::twips::toPixelsX(loginwindow::kWidth) - decoration.width()));
    setMinimumHeight(std::max(1, lv::twips::toPixelsY(loginwindow::kMinHeight) - decoration.height()));
    // The list height and button frame top come from the outer height, turned back into twips.
    const loginwindow::Layout layout =
        loginwindow::layoutFor(lv::twips::fromPixelsY(height() + decoration.height()));
    lvwEmpresas->setGeometry(lv::ui::pixelRect(1440, 1200, 5295, layout.listHeight));
    fraButt->setGeometry(lv::ui::pixelRect(0, layout.buttonFrameTop, 6855, loginwindow::kButtonFrameHeight));
    lv::ui::CriaShape(*this);
}

bool frmLogin::event(QEvent* event)
{
    // Only the first activation after a programmatic show lists; the call is queued so activated
    // runs after this event is fully handled.
    if (event->type() == QEvent::WindowActivate && m_activationPending) {
        m_activationPending = false;
        QMetaObject::invokeMethod(this, &frmLogin::activated, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void frmLogin::showEvent(QShowEvent* event)
{
    // A spontaneous show, one the window system brings, does not arm the activation again.
    if (!event->spontaneous())
        m_activationPending = true;
    QWidget::showEvent(event);
}

void frmLogin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void frmLogin::changeEvent(QEvent* event)
{
    // Maximising is undone. It is queued so the state change completes before showNormal runs.
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    // Runs on every close, including the one after a successful entry.
    remember();
    event->accept();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the password box for another control lists the companies; the
    // focus a message box or another window takes away does not.
    if (watched == txtPassword && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason)
            QMetaObject::invokeMethod(this, &frmLogin::listCompaniesAfterPassword, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::activated()
{
    if (m_busy || !isVisible())
        return;
    // The rollback clears m_busy on every return path.
    const QScopedValueRollback busy(m_busy, true);
    letEventsRun();
    // With a blank password there is nothing to list, so the user is sent back to the password
    // box.
    if (lv::text::trimBlanks(txtPassword->text()).isEmpty()) {
        txtPassword->setFocus();
        return;
    }
    listCompanies();
    letEventsRun();
    lvwEmpresas->setFocus();
}

void frmLogin::listCompaniesAfterPassword()
{
    if (m_busy || !isVisible())
        return;
    const QScopedValueRollback busy(m_busy, true);
    listCompanies();
}

// Runs with the busy flag held by its caller.
void frmLogin::listCompanies()
{
    lv::ListViewModel& list = lvwEmpresas->list();
    // Cleared first, so a refused or empty listing leaves the list empty.
    list.clearItems();
    const lv::session::CompanyListing listing =
        m_login.listCompanies(txtServidor->text(), txtLogin->text(), txtPassword->text(), [this](bool busy) {
            showButtons(!busy);
            letEventsRun();
        });
    // Refused: the password is cleared and the focus goes back to it for another try.
    if (listing.status == lv::session::ListingStatus::Refused) {
        txtPassword->clear();
        letEventsRun();
        txtPassword->setFocus();
        return;
    }
    {
        // The additions are grouped until the batch object goes out of scope at the closing brace,
        // before a row is selected.
        const lv::ListViewModel::AppendBatch batch(list);
        for (const lv::session::CompanyRow& row : listing.rows) {
            const QString texts[] = {row.code, row.name};
            list.addItem(texts);
        }
    }
    // Selecting the first row gives enter a company without a click.
    if (list.itemCount() > 0)
        list.setSelectedRow(0);
}

void frmLogin::enter()
{
    // Blocks entering while a listing runs, for example by a double-click during it.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const lv::session::EntryStatus status =
        m_login.enter(txtServidor->text(), txtLogin->text(), txtPassword->text(), selectedCompany());
    // Any status other than Entered leaves the window open as it is.
    if (status != lv::session::EntryStatus::Entered)
        return;
    // The main window comes up before this one goes, so the program never
    // finds itself without a window.
    WMenu::open();
    close();
}

void frmLogin::enterFromList(const QModelIndex& index)
{
    // A double-click outside the rows gives an invalid index and does nothing.
    if (index.isValid())
        enter();
}

void frmLogin::sortByColumn(qint16 column) { lv::gPelkToolkit().OrdenaLista(lvwEmpresas->list(), column); }

void frmLogin::showButtons(bool visible)
{
    cmdValidar->setVisible(visible);
    cmdFechar->setVisible(visible);
}

std::optional<lv::session::CompanyRow> frmLogin::selectedCompany() const
{
    const lv::ListViewModel& list = lvwEmpresas->list();
    const int row = list.selectedRow();
    // A selected row of -1 (none) or one past the end gives no company.
    if (row < 0 || row >= list.itemCount())
        return std::nullopt;
    return lv::session::CompanyRow{list.text(row, 0), list.text(row, 1)};
}

void frmLogin::remember() const
{
    // The outer height is saved, the same measure the constructor gives setOuterHeight.
    loginwindow::saveRemembered(
        {txtServidor->text(), txtLogin->text(), lv::twips::fromPixelsY(lv::ui::outerHeight(*this))});
}
