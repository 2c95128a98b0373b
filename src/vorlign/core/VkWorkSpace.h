#pragma once
// Where the program's files live and what the user has chosen: folders and
// data files worked out at first use, user settings in WorkSpace.xml.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/Messages.h"
#include "platform/Result.h"

class CVkWorkSpace {
 public:
  static CVkWorkSpace* GetInstance();

  virtual ~CVkWorkSpace();

  // Reads WorkSpace.xml: S_OK; E_ABORT (after its message box) when the
  // workspace folder cannot be read and written; E_FAIL when the file or its
  // workspace element is missing or malformed (the defaults stay). A file
  // that is there but cannot be read is damaged: it is copied aside, the
  // user is told which file and where the copy is, and the authority starts
  // this run with the password mode off and the default passwords.
  HRESULT LoadWorkSpace();
  // Writes WorkSpace.xml whole: S_OK or E_FAIL, after a box naming the file
  // and the reason. A damaged file of which no copy could be kept is never
  // written over.
  HRESULT SaveWorkSpace();
  // The last load found the file damaged; the copy kept of it (empty when
  // none could be kept).
  bool IsWorkSpaceFileDamaged() const { return damaged_; }
  const std::filesystem::path& GetDamagedWorkSpaceCopy() const { return damagedCopy_; }

  // True when one of the arguments is exactly "/n".
  static bool HasNoDeviceLoadArgument(const std::vector<std::string>& args);
  // The process's own command line (from /proc/self/cmdline).
  bool HasNoDeviceLoadArgument() const;

  void SetSortTreeType(int key);
  void GetVersionInfo();
  std::filesystem::path GetModulePath();
  std::filesystem::path GetDataFolderPath();
  std::string GetActiveUser();
  static bool CheckPath(const std::filesystem::path& path, bool isFolder);

  // Paths.
  const std::filesystem::path& GetWorkSpacePath() const { return workspaceFile_; }
  const std::filesystem::path& GetWorkSpaceFolder() const { return workspaceFolder_; }
  const std::filesystem::path& GetDevicesXMLPath() const { return devicesFile_; }
  const std::filesystem::path& GetWorkspaceLayoutPath() const { return layoutFile_; }
  const std::filesystem::path& GetSnapshotPath() const { return snapshotFile_; }
  const std::filesystem::path& GetAlarmDefinePath() const { return alarmDefineFile_; }
  const std::filesystem::path& GetSystemAlarmPath() const { return systemAlarmFile_; }
  const std::filesystem::path& GetAlarmLogPath() const { return alarmLogFile_; }
  const std::filesystem::path& GetSavePath() const { return saveFolder_; }
  const std::filesystem::path& GetSavedConfigsPath() const { return savedConfigsFolder_; }
  const std::filesystem::path& GetRouterConfigsPath() const { return routerConfigsFolder_; }
  const std::filesystem::path& GetCurRouterConfigPath() const { return curRouterConfigFolder_; }
  // The folder last used for router configuration files (UI thread).
  void SetCurRouterConfigPath(const std::filesystem::path& folder) { curRouterConfigFolder_ = folder; }
  const std::filesystem::path& GetFrameFilePath() const { return frameFile_; }
  const std::filesystem::path& GetSerialPortFilePath() const { return serialPortFile_; }
  const std::filesystem::path& GetHelpPath() const { return helpFolder_; }
  const std::filesystem::path& GetHelpFilePath() const { return helpFile_; }
  const std::filesystem::path& GetCardHelpFile() const { return cardHelpFile_; }
  // Tools and tests point the help lookups elsewhere.
  void SetHelpPath(const std::filesystem::path& folder) { helpFolder_ = folder; }
  void SetCardHelpFile(const std::filesystem::path& file) { cardHelpFile_ = file; }
  const std::filesystem::path& GetTemplatePath() const { return templateFolder_; }
  const std::filesystem::path& GetLogPath() const { return logFolder_; }
  const std::filesystem::path& GetSubnetPath() const { return subnetFile_; }
  // The audio matrix configuration, kept raw between runs.
  const std::filesystem::path& GetAudioMatrixCfgPath() const { return audioMatrixCfgFile_; }
  const std::filesystem::path& GetSFPVenderPath() const { return sfpVenderFile_; }
  const std::filesystem::path& GetDownloadRecordFile() const { return downloadRecordFile_; }
  const std::filesystem::path& GetBDXFilesPath() const { return bdxFolder_; }
  // Tests point the description lookups at a folder of their own.
  void SetBDXFilesPath(const std::filesystem::path& folder) { bdxFolder_ = folder; }
  const std::filesystem::path& GetBDXZipPath() const { return bdxZip_; }
  const std::filesystem::path& GetTempPath() const { return tempFolder_; }
  const std::string& GetFileVersion() const { return fileVersion_; }
  const std::string& GetBuildNumber() const { return buildNumber_; }
  const std::string& GetProgramName() const { return programName_; }
  const std::string& GetStyleINI() const { return styleIni_; }
  const std::string& GetHelpFileName() const { return helpFileName_; }
  const std::string& GetCardHelpFileName() const { return cardHelpFileName_; }

  // Settings.
  // The running program's work mode; setting it also sets the next start's.
  int GetWorkMode() const { return workMode_; }
  void SetWorkMode(int v) {
    workMode_ = v;
    nextWorkMode_ = v;
  }
  // The work mode the next start takes (saved as WorkMode): the options
  // dialog changes only this, and the running program keeps its mode.
  int GetNextWorkMode() const { return nextWorkMode_; }
  void SetNextWorkMode(int v) { nextWorkMode_ = v; }
  // Two readings of the work mode, each with its own rule: the demonstration
  // files and commands are those of mode 1; devices work normally only in
  // mode 0, any other mode simulating them.
  bool IsDemonstrationMode() const { return workMode_ == 1; }
  bool IsNormalWorkMode() const { return workMode_ == 0; }
  int GetIgnoreDeviceXML() const { return ignoreDeviceXml_; }
  void SetIgnoreDeviceXML(int v) { ignoreDeviceXml_ = v; }
  int GetMessageMode() const { return messageMode_; }
  void SetMessageMode(int v) { messageMode_ = v; }
  // The firmware download goes on to the next device without asking (1 at
  // start, never saved).
  int GetDownloadNextWithoutAsking() const { return downloadNextWithoutAsking_; }
  void SetDownloadNextWithoutAsking(int v) { downloadNextWithoutAsking_ = v; }
  int GetTreeDisplay() const { return treeDisplay_; }
  void SetTreeDisplay(int v) { treeDisplay_ = v; }
  int GetTreeLevel() const { return treeLevel_; }
  void SetTreeLevel(int v) { treeLevel_ = v; }
  // The device tree's sort type: what a device's tree name shows and orders by.
  enum TreeSort : int { kSortByAddress = 0, kSortByName = 1, kSortByNameAndAddress = 2, kSortByAddressAndName = 3 };
  int GetTreeSortType() const { return treeSortType_; }
  int GetTreeSortOrder() const { return treeSortOrder_; }
  void SetTreeSortOrder(int v) { treeSortOrder_ = v; }
  int GetAlarmFilter() const { return alarmFilter_; }
  void SetAlarmFilter(int v) { alarmFilter_ = v; }
  int GetShowAlarmInRed() const { return showAlarmInRed_; }
  void SetShowAlarmInRed(int v) { showAlarmInRed_ = v; }
  int GetShowAlarmedDeviceInRed() const { return showAlarmedDeviceInRed_; }
  void SetShowAlarmedDeviceInRed(int v) { showAlarmedDeviceInRed_ = v; }
  int GetShowAlarmedBlinkingLight() const { return showAlarmedBlinkingLight_; }
  void SetShowAlarmedBlinkingLight(int v) { showAlarmedBlinkingLight_ = v; }
  int GetInterfaceUseOldStyle() const { return interfaceUseOldStyle_; }
  void SetInterfaceUseOldStyle(int v) { interfaceUseOldStyle_ = v; }
  int GetTiledViews() const { return tiledViews_; }
  void SetTiledViews(int v) { tiledViews_ = v; }
  int GetParameterPackageSize() const { return parameterPackageSize_; }
  void SetParameterPackageSize(int v) { parameterPackageSize_ = v; }
  int GetDownloadAutoContinue() const { return downloadAutoContinue_; }
  void SetDownloadAutoContinue(int v) { downloadAutoContinue_ = v; }
  int GetMaxDiffBoards() const { return maxDiffBoards_ < 1 ? 1 : maxDiffBoards_; }
  void SetMaxDiffBoards(int v) { maxDiffBoards_ = v; }
  int GetLogLevel() const { return logLevel_.load(); }
  void SetLogLevel(int v) { logLevel_ = v; }
  std::string GetPasswordMode() const { return passwordMode_; }
  void SetPasswordMode(const std::string& v) { passwordMode_ = v; }
  std::string GetEngineering() const { return engineering_; }
  void SetEngineering(const std::string& v) { engineering_ = v; }
  std::string GetFactory() const { return factory_; }
  void SetFactory(const std::string& v) { factory_ = v; }
  int GetTimeOut() const { return timeOut_; }
  void SetTimeOut(int v) { timeOut_ = v; }
  int GetAutoLogout() const { return autoLogout_; }
  void SetAutoLogout(int v) { autoLogout_ = v; }
  void SetStyleINI(const std::string& v) { styleIni_ = v; }
  int GetRightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(int v) { rightToLeft_ = v != 0 ? 1 : 0; }
  int IsAppClosing() const { return appClosing_.load(); }
  void SetAppClosing(int v) { appClosing_ = v; }

  // Security settings of the user-accounts module: fixed answers, and the
  // setters keep nothing.
  int GetMaxDaysBetweenLogins() const { return -1; }
  void SetMaxDaysBetweenLogins(int) {}
  int GetFailedLogins() const { return -1; }
  void SetFailedLogins(int) {}
  int GetFailedLoginMinutes() const { return -1; }
  void SetFailedLoginMinutes(int) {}
  int GetPasswordExpiryDays() const { return -1; }
  void SetPasswordExpiryDays(int) {}
  int GetMinPasswordLength() const { return -1; }
  void SetMinPasswordLength(int) {}
  int GetPasswordReminderDays() const { return -1; }
  void SetPasswordReminderDays(int) {}
  int GetScreenLockMinutes() const { return -1; }
  void SetScreenLockMinutes(int) {}
  std::string GetComplianceWarning() const { return std::string(); }
  void SetComplianceWarning(const std::string&) {}
  std::string GetDictionaryPath() const { return std::string(); }
  void SetDictionaryPath(const std::string&) {}

  // The main frame's window, registered by the main frame; 0 before.
  platform::HWND GetMainFrame() const { return mainFrame_.load(); }
  void SetMainFrame(platform::HWND h) { mainFrame_ = h; }

 protected:
  CVkWorkSpace();

 private:
  void BuildPaths();
  void ChooseWorkModeFiles();
  HRESULT ReadWorkSpaceFile();
  HRESULT KeepDamagedWorkSpace(const std::string& reason);
  bool CanSaveOverDamagedFile();
  void ReportSaveFailure(const std::string& reason);
  void ReadElement(const pugi::xml_node& element);

  int workMode_ = 0;
  int nextWorkMode_ = 0;
  int messageMode_ = 0;
  int downloadNextWithoutAsking_ = 1;
  int ignoreDeviceXml_ = 0;
  std::filesystem::path workspaceFolder_;
  std::filesystem::path workspaceFile_;
  std::filesystem::path layoutFile_;
  std::filesystem::path devicesFile_;
  std::filesystem::path snapshotFile_;
  std::filesystem::path alarmDefineFile_;
  std::filesystem::path systemAlarmFile_;
  std::filesystem::path alarmLogFile_;
  std::filesystem::path saveFolder_;
  std::filesystem::path savedConfigsFolder_;
  std::filesystem::path frameFile_;
  std::filesystem::path serialPortFile_;
  std::filesystem::path helpFolder_;
  std::filesystem::path helpFile_;
  std::string helpFileName_;
  std::filesystem::path cardHelpFile_;
  std::string cardHelpFileName_;
  std::filesystem::path templateFolder_;
  std::filesystem::path logFolder_;
  std::filesystem::path subnetFile_;
  std::filesystem::path audioMatrixCfgFile_;
  std::filesystem::path sfpVenderFile_;
  std::filesystem::path downloadRecordFile_;
  std::filesystem::path routerConfigsFolder_;
  std::filesystem::path curRouterConfigFolder_;
  int treeDisplay_ = 0;
  int treeLevel_ = 0;
  int treeSortType_ = 1;
  int treeSortOrder_ = 0;
  int alarmFilter_ = 0;
  int showAlarmInRed_ = 0;
  int showAlarmedDeviceInRed_ = 0;
  int showAlarmedBlinkingLight_ = 0;
  int interfaceUseOldStyle_ = 0;
  int tiledViews_ = 0;
  int parameterPackageSize_ = 0;
  std::atomic<platform::HWND> mainFrame_{0};
  int downloadAutoContinue_ = 1;
  int maxDiffBoards_ = 0;
  std::atomic<int> logLevel_{0};  // also set by the log's opening, on any thread
  std::string passwordMode_;
  std::string engineering_;
  std::string factory_;
  int timeOut_ = 0;
  int autoLogout_ = 0;
  std::filesystem::path bdxFolder_;
  std::filesystem::path tempFolder_;
  std::string fileVersion_;
  std::string buildNumber_;
  std::string programName_;
  std::string styleIni_ = "OFFICE2007AQUA.INI";
  int rightToLeft_ = 0;
  std::filesystem::path bdxZip_;
  std::atomic<int> appClosing_{0};
  bool damaged_ = false;
  std::filesystem::path damagedCopy_;
};
