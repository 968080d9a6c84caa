/*
 * Declares a Qt Test suite for a window. Qt Test runs private slots as tests in the order
 * declared, with initTestCase first, cleanupTestCase last and each _data slot supplying the rows
 * for its namesake. OpenUrl is a public slot, so it is not run as a test but gathers the URLs it
 * is given.
 */
#pragma once
#include <QObject>
#include <QUrl>
#include <memory>
#include <vector>

class WindowFixture;

class WindowTest : public QObject {
  Q_OBJECT
 public:
  WindowTest();
  // Its body belongs where WindowFixture is complete, because the unique_ptr member deletes one
  // and this header only forward-declares it.
  ~WindowTest() override;

 public slots:
  // Stands in for the desktop's browser.
  void OpenUrl(const QUrl& url) { openedUrls_.push_back(url); }

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void FirstStartWithoutSettingsFile();
  void FirstCloseWritesEveryKeyInOrder();
  void SaveKeepsKeysItNeverWrites();
  void Layout_data();
  void Layout();
  void LooksOfLabels();
  void TextsFitTheirBoxes();
  void AdvancedMode_data();
  void AdvancedMode();
  void AutoBaudRate_data();
  void AutoBaudRate();
  void PortList_data();
  void PortList();
  void StoredPortIsSelected_data();
  void StoredPortIsSelected();
  void UnselectedListsFallBack();
  void WindowPositionAsStored();
  void UserPickReconfiguresPortAndResetsPanels();
  void SelectionInCodeRunsNoHandler();
  void TabReachesDeveloperButtons();
  void DefaultErrorBox();
  void FailedSaveIsShownAndWindowCloses();
  void AutoDetectBoxAsksForRestart();
  void LinkLabel();
  void TrayHintKeepsLongTexts();
  void MinimisedToTrayAndBack();
  void FrontEndOfTheWindow();
  void LogIsReadOnlyAndTabLeavesIt();
  void PhoneScreenZoomIsStored_data();
  void PhoneScreenZoomIsStored();

 private:
  std::vector<QUrl> openedUrls_;
  std::unique_ptr<WindowFixture> layoutFixture_;
};
