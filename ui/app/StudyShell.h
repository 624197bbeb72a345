#pragma once

#include "ui/app/StudyWindow.h"

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QPushButton;

namespace zilumo {

class SpeechController;
struct MdlVar;

// The study window as the features beside it see it (听写, 笔顺 and 字帖, ...):
// places for a feature's commands (a button, a pop-up menu item, a key) and the
// window's news (a card drawn, a new selection opened), beside what every
// other window may ask of it (StudyWindow). A feature is a small class of its
// own folder that takes a StudyShell; the program's start plugs it in
// (ui/app/Start.cpp). It never reaches the window's controls.
class StudyShell : public StudyWindow {
public:
    // Where a feature's button stands: on the window beside the bottom buttons
    // (moved with them by the layouts), or in the card's frame beside the
    // pinyin (carried by both layouts).
    enum class Area { Window, CardFrame };
    // The part of the pop-up menu an item joins, in the menu's order: the
    // card's tools (after 仅显示“难字”), the libraries' (选择字库...), the
    // lessons' (课文选择), or the study's (before 关于...).
    enum class MenuPart { CardTools, Libraries, Lessons, Study };

    // A command: its object name (tests and tools find it by it), caption,
    // name for assistive technology (the caption when empty), tool tip and
    // key. A menu item's key works without the menu open.
    struct Command {
        QString name;
        QString caption;
        QString accessibleName;
        QString toolTip;
        QKeySequence key;
    };

    // The window's keys (each named in the README and in its control's tool
    // tip): the control each one clicks, or the menu item it triggers, by its
    // object name. A feature gives its command the key of its control.
    struct KeyBinding {
        QString control;
        QKeySequence key;
    };
    static const std::vector<KeyBinding> &keyBindings();
    static QKeySequence keyOf(const QString &control);

    // The card as it is drawn: its colours and the cycling period, read when
    // a feature draws over it.
    struct CardLook {
        QColor back;
        QColor ink;
        QColor grid;
        int cycleSeconds = 0;
    };

    // Load handler: opens the library and brings the window into the saved
    // state. The program's start sets the voice up once the first card has
    // been painted (the engine starting meanwhile on its own thread): the
    // window appears without waiting for it, and "发音" shows a moment later.
    enum class VoiceStart { WithLoad, AfterFirstPaint };
    virtual void Form_Load(VoiceStart voice = VoiceStart::WithLoad) = 0;

    virtual MdlVar &state() = 0;
    // The voice and the sound frame.
    virtual SpeechController &speech() = 0;

    // A button at a rectangle in twips of the area (a button a feature made,
    // or one made from the command; its key clicks it while it is visible and
    // enabled, and its tool tip names the key).
    virtual QPushButton *addButton(const Command &command, Area area, const QRect &twips) = 0;
    virtual void placeButton(QPushButton *button, Area area, const QRect &twips) = 0;
    // A pop-up menu item (one made from the command, or a feature's own
    // action); a key of the item works without the menu open.
    virtual QAction *addMenuItem(const Command &command, MenuPart part) = 0;
    virtual void addMenuItem(QAction *action, MenuPart part) = 0;

    // Called after each card drawn (the session's card, or none after an
    // empty selection), and after a selection of the user was opened.
    virtual void onCardShown(std::function<void()> listener) = 0;
    virtual void onSelectionChanged(std::function<void()> listener) = 0;
    // Called after a library was opened: at the load, after another library
    // was chosen and after the library's contents changed.
    virtual void onLibraryChanged(std::function<void()> listener) = 0;
    // The cycling timer does not move on while one of these says busy.
    virtual void addBusyCheck(std::function<bool()> busy) = 0;
    // Switches automatic cycling off, as unticking 自动 does.
    virtual void stopCycling() = 0;

    // Draws the session's card (when it has one) and the counter: after a
    // feature opened another set or moved in it.
    virtual void showSessionCard() = 0;
    // The status bar's first panel, and a panel of a feature's own at the
    // status bar's right end.
    virtual void setStatus(const QString &text) = 0;
    virtual void addStatusPanel(QWidget *panel) = 0;
    // The card's picture (features draw over it) and how it is drawn.
    virtual QWidget *cardPicture() = 0;
    virtual CardLook cardLook() const = 0;
    // Every control that shows the card: its frame (character, pinyin and the
    // buttons in it), the phrase, sentence and look-alike boxes and the
    // reading text. A feature that must keep the card unseen covers them.
    virtual QList<QWidget *> cardParts() = 0;
};

}  // namespace zilumo
