#include "export_settings/ui/frmLOG.h"
#include "export_settings/ui/frmPedidos.h"

#include "HistoryWindowTestSupport.h"
#include "platform/Settings.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ControlFrames.h"

#include <QFrame>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class HistoryWindows : public lv::test::HistoryWindowTest {
protected:
    struct Kind {
        QString name;
        QString list;
        std::function<QWidget*(HistoryWindows&)> open;
    };

    std::vector<Kind> kinds()
    {
        return {
            {u"frmPedidos"_s, u"lvwPedidos"_s, [](HistoryWindows& t) -> QWidget* { return t.open<frmPedidos>(); }},
            {u"frmLOG"_s, u"lvwLog"_s, [](HistoryWindows& t) -> QWidget* { return t.open<frmLOG>(); }},
        };
    }

    static QWidget& frameOf(QWidget* window) { return *window->parentWidget(); }
    static int px(int twips) { return lv::twips::toPixelsY(twips); }
};

TEST_F(HistoryWindows, KeepTheirWidthAMinimumHeightAndTheirPlaceBetweenOpenings)
{
    const QString app = lv::settings::applicationName();
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name.toStdString());
        for (const QString& key : {u"Me_Height"_s, u"Me_Top"_s, u"Me_Left"_s})
            lv::settings::remove(app, kind.name, key);

        QPointer<QWidget> window = kind.open(*this);
        QWidget& frame = frameOf(window);
        EXPECT_EQ(frame.size(), QSize(lv::twips::toPixelsX(10425), px(7260)));
        EXPECT_EQ(frame.pos(), QPoint(0, 0));

        // Wider, narrower or lower than allowed comes back; a taller one stays.
        frame.setGeometry(30, 45, 900, px(4000));
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.size(), QSize(lv::twips::toPixelsX(10425), px(7260)));
        frame.resize(300, px(7995));
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.size(), QSize(lv::twips::toPixelsX(10425), px(7995)));
        auto* list = window->findChild<QWidget*>(kind.list);
        EXPECT_EQ(list->height(), px(7995 - 1900));
        auto* buttons = window->findChild<QFrame*>(u"fraButt"_s);
        EXPECT_EQ(buttons->y(), px(7995 - 1095 - 500));

        frame.showMaximized();
        QCoreApplication::processEvents();
        EXPECT_FALSE(frame.isMaximized());

        // Framed: the list, the boxes and the calendar image.
        int frames = 0;
        for (const auto* shape : window->findChildren<lv::ui::FrameShape*>(u"Shape"_s))
            frames += lv::ui::arrayIndex(*shape).value_or(0) > 0 ? 1 : 0;
        EXPECT_GE(frames, 3);

        click(window, u"cmdFechar"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(lv::settings::get(app, kind.name, u"Me_Height"_s), u"7995"_s);
        EXPECT_EQ(lv::settings::get(app, kind.name, u"Me_Top"_s), u"675"_s);
        EXPECT_EQ(lv::settings::get(app, kind.name, u"Me_Left"_s), u"450"_s);

        QWidget* again = kind.open(*this);
        EXPECT_EQ(frameOf(again).geometry(), QRect(30, 45, lv::twips::toPixelsX(10425), px(7995)));
    }
}

} // namespace
