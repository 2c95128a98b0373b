#pragma once
// The Wen text protocol of the card frames, slots and Bremt boxes reached
// over the network (a TCP transport), or over the device simulator in
// demonstration mode. Driven through DevIoctrl: connection and its check,
// subscriptions with reference counts, writes, and reads that wait for the
// device's answers. Replies arrive as lines (VkWenLine.h); values nobody
// waits for reach the device through the message callback as a
// WEN_PARA_REPLY.
//
// Texts are UTF-8 inside and the code page on the wire. A prefix, name or
// value that holds CR, LF or NUL, a prefix of more than three characters and
// a command that does not fit its buffer are refused (E_FAIL, one log line,
// nothing sent).
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sync.h"
#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkWenLine.h"

namespace VkProtocol {

using StringVec = std::vector<std::string>;
// Parameter name -> value, ordered by plain byte comparison.
using WenValueMap = std::map<std::string, std::string>;

// DevIoctrl codes.
inline constexpr uint32_t WEN_IOCTRL_CONNECT = 0;              // WEN_CONNECT_PARAM*
inline constexpr uint32_t WEN_IOCTRL_DISCONNECT = 1;           // none
inline constexpr uint32_t WEN_IOCTRL_IS_CONNECTED = 2;         // int32_t* out
inline constexpr uint32_t WEN_IOCTRL_CONNECTION_CHECK = 3;     // WEN_CHECK_PARAM*
inline constexpr uint32_t WEN_IOCTRL_REQUEST_NOTIFY = 4;       // WEN_PARA_PARAM*
inline constexpr uint32_t WEN_IOCTRL_REQUEST_NOTIFY_LIST = 5;  // WEN_PARA_LIST_PARAM*
inline constexpr uint32_t WEN_IOCTRL_CANCEL_NOTIFY = 6;        // WEN_PARA_PARAM*
inline constexpr uint32_t WEN_IOCTRL_CANCEL_NOTIFY_LIST = 7;   // WEN_PARA_LIST_PARAM*
inline constexpr uint32_t WEN_IOCTRL_CANCEL_ALL_NOTIFY = 8;    // none
inline constexpr uint32_t WEN_IOCTRL_SET_VALUE = 9;            // WEN_SET_PARAM*
inline constexpr uint32_t WEN_IOCTRL_SET_VALUES = 10;          // WEN_SET_LIST_PARAM*
inline constexpr uint32_t WEN_IOCTRL_GET_VALUE = 11;           // WEN_GET_PARAM*
inline constexpr uint32_t WEN_IOCTRL_GET_VALUES = 12;          // WEN_GET_LIST_PARAM*
inline constexpr uint32_t WEN_IOCTRL_CHANGE_IP = 13;           // CHANGE_IP_PARAM*

// Connection-check modes.
inline constexpr int32_t WEN_CHECK_TCP_CONNECT = 0;
inline constexpr int32_t WEN_CHECK_PING = 1;
inline constexpr int32_t WEN_CHECK_TEXT_PING = 3;

struct WEN_CONNECT_PARAM {
  std::string host;
  std::string deviceId;  // the device's GUID text, shown in log lines
  int32_t port = 0;      // not used: the transport has its port
};

struct WEN_CHECK_PARAM {
  std::string host;
  int32_t port = 0;
  int32_t result = 0;  // out: 1 reachable, 0 not
  int32_t mode = WEN_CHECK_TCP_CONNECT;
  int32_t dataLength = 0;
  const char* data = nullptr;  // the text ping's bytes (mode 3)
};

struct WEN_PARA_PARAM {
  std::string prefix;
  std::string name;
};

struct WEN_PARA_LIST_PARAM {
  std::string prefix;
  StringVec names;
};

struct WEN_SET_PARAM {
  std::string prefix;
  std::string name;
  std::string value;
  uint8_t replyFlag = 0;  // demonstration mode: the simulator answers the set
  bool secret = false;    // a password: its value is masked in the log, never on the wire
};

struct WEN_SET_LIST_PARAM {
  std::string prefix;
  WenValueMap values;
  uint8_t replyFlag = 0;
};

struct WEN_GET_PARAM {
  std::string prefix;
  std::string name;
  std::string value;  // out
};

struct WEN_GET_LIST_PARAM {
  std::string prefix;
  WenValueMap values;  // in: every name asked for with WEN_ERROR_VALUE; out: the answers
  // Names whose reports are asked for in the same write as the gets, as
  // WEN_IOCTRL_REQUEST_NOTIFY_LIST would ask for them.
  StringVec notify;
  // Values set ahead of the gets in the same write, each as
  // WEN_IOCTRL_SET_VALUE would set it. A name both set and in values is not
  // asked for: the device's confirmation of the set answers it, as a get's
  // answer would (its value is what the device took).
  WenValueMap sets;
};

// Handed to the device's message callback for every value reply or
// notification that no waiting get takes. Valid during the call only.
struct WEN_PARA_REPLY {
  std::string prefix;  // empty when none
  std::string name;
  std::string value;
};

class CVkProtocolWen : public CVkProtocol {
 public:
  static constexpr uint32_t kValueTimeoutMs = 3000;
  static constexpr uint32_t kPingTimeoutMs = 3000;
  // The declaration file is not written beyond this size.
  static constexpr size_t kDeclarationMaxBytes = 1024 * 1024;

  CVkProtocolWen();
  ~CVkProtocolWen() override;

  // E_FAIL for an unknown code, a missing record and after a reported
  // exception.
  int32_t DevIoctrl(uint32_t code, void* argument) override;
  // TCP: cuts the received bytes into lines and re-arms the receive; the
  // simulator: pulls its answers. Runs on the transport's threads.
  int32_t ReceiveBuff(void* event) override;

  virtual bool ConnectionCheck(const char* host, int32_t port, int32_t mode, int32_t length, const char* data);
  virtual HRESULT RequestNotify(const char* lpszPrefix, const StringVec& vecPara);
  virtual HRESULT RequestNotify(const char* prefix, const char* name);
  virtual HRESULT CancelNotify(const char* lpszPrefix, const StringVec& vecPara);
  virtual HRESULT CancelNotify(const char* prefix, const char* name);
  virtual HRESULT CancelAllNotify();
  virtual HRESULT SetValue(const char* prefix, const WenValueMap& values, uint8_t replyFlag);
  virtual HRESULT SetValue(const char* prefix, const char* name, const char* value, uint8_t replyFlag);
  // Every name of the map must carry WEN_ERROR_VALUE; answered entries come
  // back with their values. The result is the write's.
  HRESULT GetValue(const char* prefix, WenValueMap& values);
  // The sets of `sets`, the gets and then the report requests of `notify`
  // in one write (a request alone would wait for the device's delayed
  // acknowledgement before the next get could leave). Every read form ends
  // here, so a variant with its own wire form overrides this one only.
  virtual HRESULT GetValue(const char* prefix, WenValueMap& values, const StringVec& notify, const WenValueMap& sets);
  virtual HRESULT GetValue(const char* prefix, const char* name, std::string& value);
  virtual int32_t ChangeDeviceIP(CHANGE_IP_PARAM* param);

  HRESULT Connect(const char* id, const char* host, int32_t port);
  HRESULT Disconnect();
  bool IsConnected();

  // The next complete line of the ring, or null.
  std::unique_ptr<char[]> ReadLine();
  // Interprets one reply line. 0.
  int32_t HandleLine(char* line);
  // Simulated path: the next line with its LF and its length; 0 when none is
  // complete yet; -1 a failed read, -2 no answer waiting, -3 nothing read.
  int32_t VkInterfaceRecvOneLine(std::unique_ptr<char[]>& line);
  int32_t VkInterfaceRX();

  // Not signalled while a text ping waits for its answer or its turn.
  platform::Event m_evtPingIdle{true, true};
  // Text pings asked for and not ended: the one on the wire and those
  // waiting for their turn.
  int32_t GetPendingPings() const;

  // How long a get waits for each answer and a text ping for its answer.
  void SetValueTimeout(uint32_t ms) { m_nValueTimeoutMs = ms; }
  uint32_t GetValueTimeout() const { return m_nValueTimeoutMs.load(); }
  void SetPingTimeout(uint32_t ms) { m_nPingTimeoutMs = ms; }
  uint32_t GetPingTimeout() const { return m_nPingTimeoutMs.load(); }

  // Reference count of a subscription by address ("prefix.name" or the
  // bare name); 0 when none.
  int32_t GetNotifyCount(const std::string& address) const;
  size_t GetNotifyTableSize() const;

  std::string GetDeviceHost() const;
  std::string GetDeviceId() const;

 protected:
  // A ping's turn: counted from the ask to its end, whatever happens, and
  // holding the wire from its turn on; whoever waits for the pings to end is
  // let go after the last.
  class PingTurn {
   public:
    explicit PingTurn(CVkProtocolWen& wen);
    ~PingTurn();
    PingTurn(const PingTurn&) = delete;
    PingTurn& operator=(const PingTurn&) = delete;

   private:
    CVkProtocolWen& wen_;
    std::unique_lock<std::mutex> turn_;
  };

  // Where a reply line comes from: the log texts name the reader.
  enum class LineSource { Tcp, Simulator };
  void InterpretLine(const char* line, LineSource source);
  void CaptureDeclaration(const char* line);

  // Checks a command's texts; logs and returns false when one is refused.
  bool CheckTexts(const char* prefix, std::initializer_list<std::string_view> texts);
  // Converts the lines to the code page and writes them, as many to a write
  // as fit in bufferSize (with the NUL); a line that does not fit on its own
  // refuses the whole command before anything is sent. With no lines, one
  // empty write when writeEmpty. replyFlag: a set, written to the
  // simulator with it in demonstration mode.
  HRESULT SendLines(const std::vector<std::string>& lines, size_t bufferSize, bool writeEmpty,
                    std::optional<uint8_t> replyFlag = std::nullopt);
  // False (after a log line) when a line does not fit in bufferSize.
  bool LinesFit(const std::vector<std::string>& lines, size_t bufferSize);
  HRESULT WriteText(const std::string& ansi, std::optional<uint8_t> replyFlag);
  // One get batch at a time: makes values the pending table of the prefix,
  // sends the batch and waits until no value is missing or an answer is late
  // (then onLate logs it); values gets what came. A batch that was not sent
  // is waited for only when waitUnsent. The table is emptied whatever
  // happens, so a late answer goes to the callback instead.
  HRESULT AwaitValues(const std::string& prefix, WenValueMap& values, bool waitUnsent,
                      const std::function<HRESULT()>& send, const std::function<void()>& onLate);
  void LogRefused(const char* reason);
  // The lines of the names not subscribed yet, after counting every name in
  // the table; false (nothing counted) when a name is refused.
  bool SubscribeLines(const char* prefix, const StringVec& names, std::vector<std::string>& lines);

  // Receive state.
  CVkWenLineRing m_ring;
  std::atomic<bool> m_bFirstReadPending{true};
  // Counts the connects: a delivery that connected anew ends its completion.
  std::atomic<uint64_t> m_nConnects{0};
  // Simulated path: linear line buffer, read position as an offset.
  static constexpr int32_t kLineBufferSize = CVkWenLineRing::kCapacity;
  char m_lineBuffer[kLineBufferSize + 1];
  int32_t m_nLineBufferSize = 0;
  int32_t m_nLineRead = 0;
  bool m_bDeclCapture = false;
  std::string m_declaration;
  bool m_bDeclTruncated = false;

  mutable std::mutex m_deviceLock;  // guards id and host
  std::string m_strDeviceId;
  std::string m_strDeviceHost;

  // Guards the pending prefix and table against the receiving thread.
  std::recursive_mutex m_pendingLock;
  platform::Event m_evtValue{true, false};
  platform::Event m_evtPing{true, false};
  std::string m_strPendingPrefix;
  WenValueMap m_mapPending;
  // One get waits at a time.
  std::mutex m_getLock;
  // One text ping is on the wire at a time: an answer does not say which
  // ping it answers, so two at once could take each other's.
  std::mutex m_pingLock;
  mutable std::mutex m_pingCountLock;  // guards the count and the idle event's changes
  int32_t m_nPendingPings = 0;

  mutable platform::CriticalSection m_notifyLock;
  platform::CriticalSection m_connectionLock;
  std::map<std::string, int32_t> m_mapNotify;

  std::atomic<uint32_t> m_nValueTimeoutMs{kValueTimeoutMs};
  std::atomic<uint32_t> m_nPingTimeoutMs{kPingTimeoutMs};
};

}  // namespace VkProtocol
