#include "export_settings/ui/MenuWindows.h"

#include "SessionUiTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogSeam.h"
#include "session/ui/WMenu.h"
#include "session/ui/frmLogin.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ListView.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The whole road of one change, through the real windows: login, the
// product criteria, save, log off, login again.
class EndToEnd : public lv::test::SessionUiTest {
protected:
    void SetUp() override
    {
        SessionUiTest::SetUp();
        lv::ui::provideMenuWindows();
    }

    // Enters Mestrano0001 from a login window whose list is filled.
    WMenu* enterCentral(frmLogin* login)
    {
        auto* companies = child<lv::ListView>(login, u"lvwEmpresas"_s);
        EXPECT_EQ(companies->list().itemCount(), 2);
        for (int r = 0; r < companies->list().itemCount(); ++r) {
            if (companies->list().text(r, 0) == u"0001"_s)
                companies->list().setSelectedRow(r);
        }
        QTest::mouseClick(child<QPushButton>(login, u"cmdValidar"_s), Qt::LeftButton);
        settle();
        return visibleMenu();
    }

    QWidget* openProducts(WMenu* menu) { return openFromMenu(menu, u"mnuProdutos"_s); }

    QWidget* openFromMenu(WMenu* menu, const QString& item)
    {
        menu->findChild<QAction*>(item)->trigger();
        settle();
        QMdiSubWindow* sub = menu->findChild<QMdiArea*>()->activeSubWindow();
        EXPECT_NE(sub, nullptr);
        return sub ? sub->widget() : nullptr;
    }

    // Logs in to Mestrano0001 from the login window just shown.
    WMenu* logIn()
    {
        frmLogin* login = showLoginWindow();
        auto* txtPassword = child<QLineEdit>(login, u"txtPassword"_s);
        txtPassword->setFocus();
        QTest::keyClicks(txtPassword, fixture.password());
        QTest::keyClick(txtPassword, Qt::Key_Return);
        settle();
        return enterCentral(login);
    }

    // Answers "Confirma a Gravação?" with "&Sim".
    void confirmSave(QWidget* window)
    {
        lv::ScopedDialogHandler confirm([](QDialog& box) {
            lv::ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, 1)->click();
            return box.result();
        });
        QTest::mouseClick(child<QPushButton>(window, u"cmdValidar"_s), Qt::LeftButton);
        EXPECT_EQ(confirm.calls(), 1);
        settle();
    }

    WMenu* logOffAndOn(WMenu* menu)
    {
        menu->findChild<QAction*>(u"LogOff"_s)->trigger();
        settle();
        frmLogin* login = visibleLogin();
        EXPECT_NE(login, nullptr);
        if (!login)
            return nullptr;
        EXPECT_EQ(child<QLineEdit>(login, u"txtPassword"_s)->text(), fixture.password());
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        settle();
        return enterCentral(login);
    }

    static int rowOf(const lv::ListViewModel& list, const QString& code)
    {
        for (int r = 0; r < list.itemCount(); ++r) {
            if (list.text(r, 0) == code)
                return r;
        }
        return -1;
    }
};

TEST_F(EndToEnd, SavedProductCriteriaAreCheckedAtTheNextLogin)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);

    QWidget* editor = openProducts(menu);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), u"frmFiltrosProdutos"_s);
    lv::ListViewModel& groups = child<lv::ListView>(editor, u"lvwGrupos"_s)->list();
    ASSERT_GE(groups.itemCount(), 3);
    const QString first = groups.text(0, 0);
    const QString third = groups.text(2, 0);
    for (int r : {0, 2})
        groups.setData(groups.index(r, 0), Qt::Checked, Qt::CheckStateRole);
    child<QCheckBox>(editor, u"chkApenasMedic"_s)->setCheckState(Qt::Checked);
    confirmSave(editor);

    menu = logOffAndOn(menu);
    ASSERT_NE(menu, nullptr);

    editor = openProducts(menu);
    ASSERT_NE(editor, nullptr);
    const lv::ListViewModel& again = child<lv::ListView>(editor, u"lvwGrupos"_s)->list();
    QStringList checked;
    for (int r = 0; r < again.itemCount(); ++r) {
        if (again.isChecked(r))
            checked << again.text(r, 0);
    }
    EXPECT_EQ(checked, (QStringList{first, third}));
    EXPECT_EQ(child<QCheckBox>(editor, u"chkApenasMedic"_s)->checkState(), Qt::Checked);

    // What the export service reads.
    lv::db::Connection conn;
    ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    QStringList rows;
    for (lv::db::Recordset rs = conn.select(u"select Patamar, Conteudo from LUMIVART_Produtos order by NumRegisto"_s);
         !rs.eof(); rs.moveNext())
        rows << rs.text(u"Patamar"_s) + u'=' + rs.text(u"Conteudo"_s);
    EXPECT_EQ(rows, (QStringList{u"Grupo="_s + first, u"Grupo="_s + third, u"Medic=1"_s}));
}

TEST_F(EndToEnd, AClientClassifiedThroughTheMenuIsShownAtTheNextLogin)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);
    QWidget* window = openFromMenu(menu, u"mnuClassificacao"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"frmClientes"_s);
    EXPECT_EQ(openFromMenu(menu, u"mnuClassificacao"_s), window) << "one instance, brought to the front";

    lv::ListViewModel& clients = child<lv::ListView>(window, u"lvwClientes"_s)->list();
    const int pharmacy = rowOf(clients, u"000001"_s);
    ASSERT_GE(pharmacy, 0);
    clients.setSelectedRow(pharmacy);
    QTest::mouseClick(child<QRadioButton>(window, u"optFamacia"_s), Qt::LeftButton);
    auto* txtPerc = child<QLineEdit>(window, u"txtPerc"_s);
    txtPerc->setFocus();
    txtPerc->selectAll();
    QTest::keyClicks(txtPerc, u"4.25"_s);
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
    QTest::keyClick(txtPerc, Qt::Key_A, Qt::AltModifier);
    // The access key's click comes after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients.text(pharmacy, 2) == u"Farmácia"_s; }))
        << "\"&Actualizar\" by its access key";
    confirmSave(window);

    menu = logOffAndOn(menu);
    ASSERT_NE(menu, nullptr);
    window = openFromMenu(menu, u"mnuClassificacao"_s);
    ASSERT_NE(window, nullptr);
    const lv::ListViewModel& again = child<lv::ListView>(window, u"lvwClientes"_s)->list();
    const int shown = rowOf(again, u"000001"_s);
    EXPECT_TRUE(again.isChecked(shown));
    EXPECT_EQ(again.text(shown, 2), u"Farmácia"_s);
    EXPECT_EQ(again.text(shown, 3), u"4.25"_s);

    // What the export service reads.
    lv::db::Connection conn;
    ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    QStringList rows;
    for (lv::db::Recordset rs = conn.select(u"select Codigo, TipoCli, TipoMov, Per from LUMIVART_ClientesPer"_s);
         !rs.eof(); rs.moveNext())
        rows << rs.text(u"Codigo"_s) + u'|' + rs.text(u"TipoCli"_s) + u'|' + rs.text(u"TipoMov"_s) + u'|'
                    + rs.text(u"Per"_s);
    EXPECT_EQ(rows, QStringList{u"000001|Farmácia||4.25"_s});
}

} // namespace
