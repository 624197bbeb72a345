#pragma once

#include "ui/app/CheckBox.h"
#include "ui/app/DropList.h"
#include "app/MdlVar.h"
#include "ui/speech/SpeechController.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QWidget>

#include <memory>

namespace zilumo::test {

// The study window's sound frame, character frame check box and reading box,
// as the window sets them up before the voice: frame and format list
// disabled, sliders placed from the settings, the box hidden.
struct SoundFrameFixture {
    QWidget form;
    MdlVar state;
    SpeechControls controls;
    std::unique_ptr<SpeechController> controller;

    SoundFrameFixture()
    {
        controls.FraSoundSet = new QGroupBox(QStringLiteral("声音"), &form);
        controls.FraSoundSet->setEnabled(false);
        controls.FormatCB = new DropList(controls.FraSoundSet);
        controls.FormatCB->setObjectName(QStringLiteral("FormatCB"));
        controls.FormatCB->setEnabled(false);
        controls.AudioOutputCB = new DropList(controls.FraSoundSet);
        controls.VoiceCB = new DropList(controls.FraSoundSet);
        controls.VoiceCB->setVisible(false);
        controls.RateSldr = new QSlider(Qt::Horizontal, controls.FraSoundSet);
        controls.RateSldr->setRange(-10, 10);
        controls.VolumeSldr = new QSlider(Qt::Horizontal, controls.FraSoundSet);
        controls.VolumeSldr->setRange(0, 100);
        controls.MainTxtBox = new QPlainTextEdit(&form);
        controls.MainTxtBox->setVisible(false);
        controls.ChkSound = new CheckBox(QStringLiteral("发音"), &form);
        controller = std::make_unique<SpeechController>(state, controls);
        controls.RateSldr->setValue(state.settings.SpeechRate);
        controls.VolumeSldr->setValue(state.settings.SpeechVolume);
        form.show();
    }
};

}  // namespace zilumo::test
