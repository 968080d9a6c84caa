#pragma once
#include <QObject>

// The capture page of the main window with a virtual phone on its port.
class CaptureWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void CaptureShowsAndSavesThePicture_data();
  void CaptureShowsAndSavesThePicture();
  void SecondClickDuringCaptureIsIgnored();
  void ClosingTheWindowDuringCapture();
  void SaveBeforeAnyCaptureWritesNothing();
  void SaveThatFailsShowsTheDefaultErrorBox();
  void SaveDialogWritesPngForPngNames_data();
  void SaveDialogWritesPngForPngNames();
  void CtrlCCopiesThePicture();
  void PhoneScreenFollowsTheCaptureAndSaves();
  void NewPhoneAppearsWhenThePortListOpens();
  void PhoneTextsShownAsLatin1();
};
