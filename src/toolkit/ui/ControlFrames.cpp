#include "toolkit/ui/ControlFrames.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/FrameGeometry.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QPainter>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::ui {
namespace {

const QString kShapeFamily = u"Shape"_s;
const QString kLineFamily = u"Lines"_s;
// Small enough that the sides of a tall frame meet its caps without a gap.
constexpr qreal kMaxCornerRadius = 3.0;

void makePassive(QWidget& element)
{
    // Clicks and double clicks reach the container, as if the frame were paint.
    element.setAttribute(Qt::WA_TransparentForMouseEvents);
    element.setFocusPolicy(Qt::NoFocus);
}

bool isFrameElement(const QWidget& widget)
{
    return qobject_cast<const FrameShape*>(&widget) || qobject_cast<const FrameLine*>(&widget);
}

// Elements of a family that belong to this window, not to a dialog parented to it.
template <class Element>
std::vector<Element*> elementsOf(QWidget& window, const QString& family)
{
    std::vector<Element*> found;
    for (Element* element : window.findChildren<Element*>(family)) {
        if (window.isAncestorOf(element))
            found.push_back(element);
    }
    return found;
}

template <class Element>
Element* elementAt(const std::vector<Element*>& elements, int index)
{
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [index](const Element* element) { return arrayIndex(*element) == index; });
    return it == elements.end() ? nullptr : *it;
}

frames::TwipRect twipRectOf(const QRect& pixels)
{
    return {twips::fromPixelsX(pixels.x()), twips::fromPixelsY(pixels.y()), twips::fromPixelsX(pixels.width()),
            twips::fromPixelsY(pixels.height())};
}

QRect pixelRectOf(const frames::TwipRect& rect)
{
    return pixelRect(rect.left, rect.top, rect.width, rect.height);
}

// The window's controls in their order, each with the number of its container.
// The parts inside a framed control, and other windows, are not the window's.
void collectControls(QWidget& container, std::vector<QWidget*>& containers,
                     std::vector<frames::WindowControl>& controls)
{
    const int containerNumber = static_cast<int>(containers.size());
    containers.push_back(&container);
    for (QObject* child : container.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || isFrameElement(*widget))
            continue;
        controls.push_back({widget->objectName(), containerNumber, twipRectOf(widget->geometry())});
        if (!frames::isFramedName(widget->objectName()))
            collectControls(*widget, containers, controls);
    }
}

// Puts an element on its container, beneath the controls there, and shows it.
void settle(QWidget& element, QWidget& container, const QRect& geometry)
{
    if (element.parentWidget() != &container) {
        element.setParent(&container);
        element.lower();
    }
    if (element.geometry() != geometry)
        element.setGeometry(geometry);
    if (element.isHidden())
        element.show();
}

template <class Element>
Element* takeElement(std::vector<Element*>& elements, int index, const Element& model, const QString& family,
                     QWidget& container)
{
    if (Element* existing = elementAt(elements, index))
        return existing;
    auto* created = new Element(&container);
    created->setObjectName(family);
    setArrayIndex(*created, index);
    created->setPalette(model.palette());
    created->lower();
    elements.push_back(created);
    return created;
}

template <class Element>
void retireUnused(const std::vector<Element*>& elements, int firstUnused)
{
    for (Element* element : elements) {
        const int index = arrayIndex(*element).value_or(0);
        if (index >= firstUnused && index <= frames::kMaxElements) {
            element->hide();
            element->setObjectName(QString());
            element->deleteLater();
        }
    }
}

} // namespace

FrameShape::FrameShape(QWidget* parent) : QWidget(parent)
{
    makePassive(*this);
}

void FrameShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel inset keeps the one-pixel border crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min({kMaxCornerRadius, box.width() / 3, box.height() / 3});
    painter.drawRoundedRect(box, radius, radius);
}

FrameLine::FrameLine(QWidget* parent) : QWidget(parent)
{
    makePassive(*this);
}

void FrameLine::setEnds(QPoint from, QPoint to)
{
    const QRect bounds = QRect(from, to).normalized();
    const QRect geometry(bounds.topLeft(), QSize(std::max(1, bounds.width()), std::max(1, bounds.height())));
    if (from == m_from && to == m_to && geometry == this->geometry())
        return;
    m_from = from;
    m_to = to;
    setGeometry(geometry);
    update();
}

void FrameLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.drawLine(m_from - pos(), m_to - pos());
}

void addFrameTemplates(QWidget& window)
{
    auto* shape = new FrameShape(&window);
    shape->setObjectName(kShapeFamily);
    setArrayIndex(*shape, 0);
    shape->hide();
    auto* line = new FrameLine(&window);
    line->setObjectName(kLineFamily);
    setArrayIndex(*line, 0);
    line->hide();
}

void CriaShape(QWidget& frmForm, const QString& strNomeControloExclusivo)
{
    std::vector<FrameShape*> shapes = elementsOf<FrameShape>(frmForm, kShapeFamily);
    std::vector<FrameLine*> lines = elementsOf<FrameLine>(frmForm, kLineFamily);
    const FrameShape* shapeModel = elementAt(shapes, 0);
    const FrameLine* lineModel = elementAt(lines, 0);

    std::vector<QWidget*> containers;
    std::vector<frames::WindowControl> controls;
    collectControls(frmForm, containers, controls);
    const frames::FramePlan plan = frames::planFrames(controls, strNomeControloExclusivo);

    // Elements that stay in use are moved rather than made anew, so a call
    // that finds the frames where they belong changes nothing on screen.
    if (plan.clearFirst) {
        retireUnused(shapes, shapeModel ? static_cast<int>(plan.shapes.size()) + 1 : 1);
        retireUnused(lines, shapeModel && lineModel ? static_cast<int>(plan.lines.size()) + 1 : 1);
    }
    // The sides hang from the caps: without rectangles there are no frames.
    if (!shapeModel)
        return;
    for (const frames::PlacedShape& placed : plan.shapes) {
        QWidget& container = *containers.at(static_cast<std::size_t>(placed.container));
        FrameShape* element = takeElement(shapes, placed.index, *shapeModel, kShapeFamily, container);
        settle(*element, container, pixelRectOf(placed.rect));
    }
    if (!lineModel)
        return;
    for (const frames::PlacedLine& placed : plan.lines) {
        QWidget& container = *containers.at(static_cast<std::size_t>(placed.container));
        FrameLine* element = takeElement(lines, placed.index, *lineModel, kLineFamily, container);
        if (element->parentWidget() != &container) {
            element->setParent(&container);
            element->lower();
        }
        element->setEnds({twips::toPixelsX(placed.line.x1), twips::toPixelsY(placed.line.y1)},
                         {twips::toPixelsX(placed.line.x2), twips::toPixelsY(placed.line.y2)});
        if (element->isHidden())
            element->show();
    }
}

} // namespace lv::ui
