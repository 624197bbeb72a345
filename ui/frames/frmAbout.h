#pragma once

#include "app/Registry.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace zilumo {

// The About window: the program's title, edition and version, and a button
// that starts the system-information tool. Shown modally from the study
// window; every showing is a fresh window, discarded when it closes.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Loads a fresh window, shows it modally and discards it once closed.
    // edition: the edition name stored in the open library, shown under the
    // title instead of the publisher alone (empty: the publisher).
    static void showAbout(QWidget *owner, const QString &edition = {});

    void setEdition(const QString &edition);

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Starts the system-information tool, or tells the user it is unavailable.
    void StartSysInfo();
    // Reads a string or DWORD value as text into KeyVal; false (and KeyVal
    // empty) when the key cannot be opened or the value cannot be read.
    bool GetKeyValue(Registry::RootKey KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

private:
    QLabel *lblTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblVersion = nullptr;
    QFrame *Line1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

}  // namespace zilumo
