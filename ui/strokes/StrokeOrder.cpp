#include "ui/strokes/StrokeOrder.h"

#include "app/Events.h"
#include "render/CardRenderer.h"

#include <QAction>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace zilumo {

// Covers the card's grid while the animation is shown and paints it.
class StrokeOrder::Overlay : public QWidget {
public:
    Overlay(StrokeOrder &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("strokeOrderView"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QStringLiteral("笔顺动画"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(rect(), m_owner.m_back);
        CardRenderer::drawGrid(painter, box, CardRenderer::GridStyle::Mi, m_owner.m_gridColor);
        const QColor pending = QColor::fromRgbF((m_owner.m_ink.redF() + 3 * 0.85) / 4,
                                                (m_owner.m_ink.greenF() + 3 * 0.85) / 4,
                                                (m_owner.m_ink.blueF() + 3 * 0.85) / 4);
        m_owner.m_animation.paint(painter, box, m_owner.m_ink, pending);
        painter.setPen(m_owner.m_gridColor);
        painter.setFont(CardRenderer::itemFont(0, qMax(10, height() / 14)));
        painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
                         m_owner.m_animation.countText());
    }

private:
    StrokeOrder &m_owner;
};

StrokeOrder::StrokeOrder(QWidget *card, QObject *parent) : QObject(parent), m_card(card)
{
    m_overlay = new Overlay(*this, card);
    m_action = new QAction(QStringLiteral("笔顺"), this);
    m_action->setObjectName(QStringLiteral("mnStrokeOrder"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    m_action->setShortcutContext(Qt::WindowShortcut);
    Events::connect(m_action, &QAction::triggered, this, &StrokeOrder::toggle);
    // Every frame of the animation repaints: the paint path stays direct.
    connect(&m_animation, &StrokeAnimation::frame, m_overlay, qOverload<>(&QWidget::update));
    Events::connect(&m_animation, &StrokeAnimation::finished, this, &StrokeOrder::idle);
    updateControls();
}

StrokeOrder::~StrokeOrder()
{
    m_animation.disconnect(this);
    if (m_card)
        delete m_overlay;
}

QPushButton *StrokeOrder::createButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("笔顺"), parent);
    button->setObjectName(QStringLiteral("cmdStrokeOrder"));
    button->setAccessibleName(QStringLiteral("笔顺"));
    Events::connect(button, &QPushButton::clicked, this, &StrokeOrder::toggle);
    m_buttons << button;
    updateControls();
    return button;
}

void StrokeOrder::setCard(const QString &character, int itemType)
{
    stop();
    m_strokes = {};
    if (character.isEmpty()) {
        m_reason = QStringLiteral("没有显示的字");
    } else if (itemType != 1) {
        m_reason = QStringLiteral("拼音卡片没有笔顺");
    } else {
        m_strokes = StrokeData::shipped().strokes(character);
        m_reason = m_strokes.isEmpty() ? QStringLiteral("“%1”没有笔顺数据").arg(character) : QString();
    }
    m_enabled = !m_strokes.isEmpty();
    updateControls();
}

void StrokeOrder::setColors(const QColor &back, const QColor &ink, const QColor &grid)
{
    m_back = back;
    m_ink = ink;
    m_gridColor = grid;
    m_overlay->update();
}

void StrokeOrder::setSpeed(int value)
{
    const int v = std::clamp(value, 0, 100);
    m_animation.setStrokeMs(1200 - v * 9);
}

void StrokeOrder::toggle()
{
    if (!m_enabled)
        return;
    if (m_animation.isActive()) {
        if (m_stepMode && m_animation.doneStrokes() < m_animation.strokeCount()) {
            m_animation.step();
            return;
        }
        stop();
        return;
    }
    Q_EMIT aboutToStart();
    m_overlay->setGeometry(m_grid.isValid() ? m_grid : m_card->rect());
    m_overlay->show();
    m_overlay->raise();
    m_animation.start(m_strokes, m_stepMode);
}

void StrokeOrder::stop()
{
    const bool shown = m_animation.isActive();
    m_animation.stop();
    m_overlay->hide();
    if (shown)
        Q_EMIT idle();
}

void StrokeOrder::updateControls()
{
    const QString tip = m_enabled ? QStringLiteral("逐笔演示这个字的笔顺（再按一次停止）") : m_reason;
    m_action->setEnabled(m_enabled);
    m_action->setToolTip(tip);
    for (const QPointer<QPushButton> &button : m_buttons) {
        if (!button)
            continue;
        button->setEnabled(m_enabled);
        button->setToolTip(tip);
    }
}

}  // namespace zilumo
