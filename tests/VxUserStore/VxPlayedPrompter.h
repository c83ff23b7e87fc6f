// Plays the desktop's prompter, which shows gnome-keyring's windows ("Unlock Keyring", "Choose
// password for new keyring") for the keyring daemon of a private session (run-with-keyring.sh). It
// takes the prompter's names on a bus connection of its own and answers in one of four ways:
// - refusing (the start): every call gets an error, as from a prompter that cannot show a window, so
//   that gnome-keyring ends its window as dismissed;
// - stalling: every call is taken and nothing comes back, as from a window that waits for a member
//   who does not answer;
// - typing: every password window is answered with a set password, as the member who types it, and
//   every question with "continue";
// - holding: every window shows and waits for the member, until DeclineTheOpenWindows() answers the
//   windows shown so far as the member who presses Escape ("cancel").
// A refusing prompter refuses new windows only: a window it showed before goes on to its end.
// EndEveryWindow() leaves nothing to what comes next: it refuses from then on, declines every window
// that is open (held, or stalled), and waits until the daemon has closed them all.
// The typed password travels as gnome-keyring's prompter protocol has it: in a "secret exchange"
// ("sx-aes-1": Diffie-Hellman over the 1536-bit IKE group, the key drawn from the shared value with
// HKDF-SHA256, the password encrypted with AES-128-CBC), which the played side does with libgcrypt.
// It sends its half of the exchange with its answer, not when the window gets ready, and draws its
// key pair once it knows the daemon's half, anew until the shared value is as long as the prime: the
// keyring daemon did not read a password sent over a shorter one (about one window in 256), whether
// that value went into the key with leading zero bytes or without, and ended that window as
// dismissed.
// It keeps the name of every call it received.
#pragma once

#include <gcrypt.h>
#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vxtest {

class PlayedPrompter {
 public:
  enum class Answer { Refuse, Stall, Type, Hold };

  // The one prompter of the program: takes the names at the first call. Failure() is empty when they
  // are ours.
  static PlayedPrompter& Get() {
    static PlayedPrompter* prompter = new PlayedPrompter();  // lives until the program ends
    return *prompter;
  }
  const std::string& Failure() const { return mFailure; }
  int Calls() const { return mCalls; }
  // aPassword: what a typing prompter types into every password window.
  void SetAnswer(Answer aAnswer, std::string aPassword = {}) {
    std::lock_guard<std::mutex> lock(mLock);
    mAnswer = aAnswer;
    mPassword = std::move(aPassword);
    mEnding = false;
  }
  int CallsNamed(const std::string& aName) const {
    std::lock_guard<std::mutex> lock(mLock);
    int count = 0;
    for (const std::string& name : mNames) count += name == aName ? 1 : 0;
    return count;
  }
  // How many windows a holding prompter shows and holds for the member now.
  int WindowsHeld() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mHeld.size());
  }
  // The member presses Escape in every window that a holding prompter holds: each is answered
  // "cancel", and gnome-keyring ends it as dismissed. A window that a stalling prompter took is made
  // ready first and declined when the daemon asks it.
  void DeclineTheOpenWindows() {
    std::vector<HeldWindow> held;
    std::vector<HeldWindow> stalled;
    {
      std::lock_guard<std::mutex> lock(mLock);
      held.swap(mHeld);
      stalled.swap(mStalled);
      for (const HeldWindow& window : held) {
        const auto found = mExchanges.find(window.mSender + window.mCallback);
        const std::string exchange =
            found == mExchanges.end() ? std::string() : ExchangeText(found->second.mPublic, nullptr, nullptr);
        CallBack(window.mConnection, window.mSender.c_str(), window.mCallback.c_str(), "PromptReady",
                 g_variant_new("(s@a{sv}s)", "no", EmptyProperties(), exchange.c_str()));
      }
      for (const HeldWindow& window : stalled) {
        mDeclining.insert(window.mSender + window.mCallback);
        CallBack(window.mConnection, window.mSender.c_str(), window.mCallback.c_str(), "PromptReady",
                 g_variant_new("(s@a{sv}s)", "", EmptyProperties(), ""));
      }
    }
    for (const HeldWindow& window : held) g_object_unref(window.mConnection);
    for (const HeldWindow& window : stalled) g_object_unref(window.mConnection);
  }
  // Refuses every new window, declines the open ones (also those that the daemon asks only from now
  // on) and waits until the daemon closed them, within aBound: false when one is still open then.
  bool EndEveryWindow(std::chrono::milliseconds aBound) {
    SetAnswer(Answer::Refuse);
    {
      std::lock_guard<std::mutex> lock(mLock);
      mEnding = true;
    }
    DeclineTheOpenWindows();
    std::unique_lock<std::mutex> lock(mLock);
    return mWindowsChanged.wait_for(lock, aBound, [this] { return mOpen.empty(); });
  }

 private:
  static constexpr const char* kCallbackInterface = "org.gnome.keyring.internal.Prompter.Callback";
  static constexpr const char* kExchangeGroup = "sx-aes-1";
  // The prime of the 1536-bit MODP group of RFC 3526 (generator 2).
  static constexpr const char* kPrime =
      "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
      "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
      "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
      "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA237327FFFFFFFFFFFFFFFF";
  static constexpr std::size_t kBlock = 16;

  // A window that a holding prompter shows, waiting for the member: the call back that answers it.
  struct HeldWindow {
    GDBusConnection* mConnection;  // a reference of its own
    std::string mSender;
    std::string mCallback;
  };

  // The played side of one window's secret exchange.
  struct Exchange {
    gcry_mpi_t mPrivate = nullptr;
    std::string mPublic;  // unsigned big-endian bytes
    unsigned char mKey[kBlock] = {};
    std::size_t mSharedLength = 0;  // of the shared value, in bytes
    bool mDrawn = false;            // the key pair of the window, kept for its later questions
  };

  PlayedPrompter() {
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      gcry_check_version(nullptr);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusConnection* connection =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!connection) {
      mFailure = error ? error->message : "no connection";
      if (error) g_error_free(error);
      return;
    }
    g_dbus_connection_add_filter(connection, TakeCall, this, nullptr);
    for (const char* name : {"org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"}) {
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
      if (!reply) {
        mFailure = error->message;
        g_error_free(error);
        return;
      }
      g_variant_unref(reply);
    }
  }

  // The connection's own thread: answers every call at once.
  static GDBusMessage* TakeCall(GDBusConnection* aConnection, GDBusMessage* aMessage, gboolean aIncoming,
                                gpointer aSelf) {
    if (!aIncoming || g_dbus_message_get_message_type(aMessage) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return aMessage;
    auto* self = static_cast<PlayedPrompter*>(aSelf);
    ++self->mCalls;
    const std::string member = g_dbus_message_get_member(aMessage) ? g_dbus_message_get_member(aMessage) : "";
    const std::string key = WindowOf(aMessage);
    Answer answer;
    std::string password;
    bool declining = false;
    {
      std::lock_guard<std::mutex> lock(self->mLock);
      self->mNames.push_back(member);
      answer = self->mAnswer;
      password = self->mPassword;
      // A window shown before is answered as it was shown, whatever the prompter does with new ones.
      const bool open = self->mOpen.count(key) > 0;
      if (answer == Answer::Refuse && open) answer = self->mOpen[key];
      declining = self->mDeclining.count(key) > 0 || (self->mEnding && open);
      if (member == "BeginPrompting" && answer != Answer::Refuse && !key.empty()) {
        self->mOpen[key] = answer;
        if (answer == Answer::Stall) {
          self->mStalled.push_back({G_DBUS_CONNECTION(g_object_ref(aConnection)), g_dbus_message_get_sender(aMessage),
                                    key.substr(std::strlen(g_dbus_message_get_sender(aMessage)))});
        }
      }
    }
    // The daemon closes a window it opened here: it goes, as the desktop's prompter closes it, whatever
    // the prompter does with new windows.
    const bool closes = member == "StopPrompting" && !key.empty() && answer != Answer::Refuse;
    GDBusMessage* reply = answer == Answer::Refuse
                              ? g_dbus_message_new_method_error_literal(aMessage, "org.freedesktop.DBus.Error.Failed",
                                                                        "no window can be shown")
                              : g_dbus_message_new_method_reply(aMessage);
    g_dbus_connection_send_message(aConnection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(reply);
    if (closes) {
      const char* sender = g_dbus_message_get_sender(aMessage);
      CallBack(aConnection, sender, key.substr(std::strlen(sender)).c_str(), "PromptDone", g_variant_new("()"));
      self->Closed(key);
    } else if (declining && member == "PerformPrompt") {
      self->Decline(aConnection, aMessage);
    } else if (answer == Answer::Type || answer == Answer::Hold) {
      self->Type(aConnection, aMessage, member, password, answer == Answer::Hold);
    }
    g_object_unref(aMessage);
    return nullptr;
  }

  // The window that a call of the daemon is about (its sender and callback path), or "".
  static std::string WindowOf(GDBusMessage* aCall) {
    GVariant* body = g_dbus_message_get_body(aCall);
    const char* sender = g_dbus_message_get_sender(aCall);
    if (!body || !sender || !g_variant_is_of_type(body, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(body) == 0) {
      return {};
    }
    GVariant* first = g_variant_get_child_value(body, 0);
    std::string key;
    if (g_variant_is_of_type(first, G_VARIANT_TYPE_OBJECT_PATH))
      key = std::string(sender) + g_variant_get_string(first, nullptr);
    g_variant_unref(first);
    return key;
  }

  // The member presses Escape in a window that the daemon asks now (a stalled one made ready, or one
  // asked while EndEveryWindow ends them all).
  void Decline(GDBusConnection* aConnection, GDBusMessage* aCall) {
    const gchar* callback = nullptr;
    g_variant_get_child(g_dbus_message_get_body(aCall), 0, "&o", &callback);
    const char* sender = g_dbus_message_get_sender(aCall);
    std::lock_guard<std::mutex> lock(mLock);
    const std::string key = std::string(sender) + callback;
    mDeclining.erase(key);
    Exchange& exchange = mExchanges[key];
    if (exchange.mPublic.empty()) BeginLocked(key);
    CallBack(
        aConnection, sender, callback, "PromptReady",
        g_variant_new("(s@a{sv}s)", "no", EmptyProperties(), ExchangeText(exchange.mPublic, nullptr, nullptr).c_str()));
  }

  // The daemon closed the window of aKey.
  void Closed(const std::string& aKey) {
    std::vector<HeldWindow> gone;
    {
      std::lock_guard<std::mutex> lock(mLock);
      mOpen.erase(aKey);
      mDeclining.erase(aKey);
      const auto found = mExchanges.find(aKey);
      if (found != mExchanges.end()) {
        gcry_mpi_release(found->second.mPrivate);
        mExchanges.erase(found);
      }
      // A window the daemon closed itself waits for nobody any more.
      for (auto* windows : {&mHeld, &mStalled}) {
        for (auto window = windows->begin(); window != windows->end();) {
          if (window->mSender + window->mCallback == aKey) {
            gone.push_back(*window);
            window = windows->erase(window);
          } else {
            ++window;
          }
        }
      }
      mWindowsChanged.notify_all();
    }
    for (const HeldWindow& window : gone) g_object_unref(window.mConnection);
  }

  // The typing (or holding) prompter's part after its reply: the window is ready (with the played
  // side's half of the exchange), or answered (or held for the member: aHold).
  void Type(GDBusConnection* aConnection, GDBusMessage* aCall, const std::string& aMember, const std::string& aPassword,
            bool aHold) {
    GVariant* body = g_dbus_message_get_body(aCall);
    const char* sender = g_dbus_message_get_sender(aCall);
    if (!body || !sender || !g_variant_is_of_type(body, G_VARIANT_TYPE_TUPLE) || g_variant_n_children(body) == 0)
      return;
    GVariant* first = g_variant_get_child_value(body, 0);
    const bool named = g_variant_is_of_type(first, G_VARIANT_TYPE_OBJECT_PATH);
    g_variant_unref(first);
    if (!named) return;
    const gchar* callback = nullptr;
    g_variant_get_child(body, 0, "&o", &callback);
    const std::string key = std::string(sender) + callback;
    if (aMember == "BeginPrompting") {
      {
        std::lock_guard<std::mutex> lock(mLock);
        mExchanges[key];
      }
      CallBack(aConnection, sender, callback, "PromptReady", g_variant_new("(s@a{sv}s)", "", EmptyProperties(), ""));
    } else if (aMember == "PerformPrompt" && g_variant_is_of_type(body, G_VARIANT_TYPE("(osa{sv}s)"))) {
      const gchar* type = nullptr;
      const gchar* received = nullptr;
      g_variant_get_child(body, 1, "&s", &type);
      g_variant_get_child(body, 3, "&s", &received);
      std::lock_guard<std::mutex> lock(mLock);
      auto found = mExchanges.find(key);
      if (found == mExchanges.end() || !DrawAndDerive(key, received)) return;
      if (aHold) {
        mHeld.push_back({G_DBUS_CONNECTION(g_object_ref(aConnection)), sender, callback});
        return;
      }
      const bool askedForPassword = std::strcmp(type, "password") == 0;
      const std::string sent = askedForPassword ? Encrypted(found->second, aPassword)
                                                : ExchangeText(found->second.mPublic, nullptr, nullptr);
      CallBack(aConnection, sender, callback, "PromptReady",
               g_variant_new("(s@a{sv}s)", "yes", EmptyProperties(), sent.c_str()));
    }
  }

  static GVariant* EmptyProperties() { return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0); }

  static void CallBack(GDBusConnection* aConnection, const char* aSender, const char* aPath, const char* aMethod,
                       GVariant* aArguments) {
    GDBusMessage* call = g_dbus_message_new_method_call(aSender, aPath, kCallbackInterface, aMethod);
    g_dbus_message_set_body(call, aArguments);
    g_dbus_message_set_flags(call, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    g_dbus_connection_send_message(aConnection, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(call);
  }

  static gcry_mpi_t Prime() {
    gcry_mpi_t prime = nullptr;
    gcry_mpi_scan(&prime, GCRYMPI_FMT_HEX, kPrime, 0, nullptr);
    return prime;
  }

  static std::string Bytes(gcry_mpi_t aNumber) {
    unsigned char* buffer = nullptr;
    std::size_t length = 0;
    gcry_mpi_aprint(GCRYMPI_FMT_USG, &buffer, &length, aNumber);
    std::string bytes(reinterpret_cast<const char*>(buffer), length);
    gcry_free(buffer);
    return bytes;
  }

  // A new key pair for the window of aKey (under mLock).
  Exchange& BeginLocked(const std::string& aKey) {
    Exchange& exchange = mExchanges[aKey];
    gcry_mpi_release(exchange.mPrivate);
    gcry_mpi_t prime = Prime();
    exchange.mPrivate = gcry_mpi_new(0);
    gcry_mpi_randomize(exchange.mPrivate, 1535, GCRY_WEAK_RANDOM);  // below the prime
    gcry_mpi_t generator = gcry_mpi_set_ui(nullptr, 2);
    gcry_mpi_t own = gcry_mpi_new(0);
    gcry_mpi_powm(own, generator, exchange.mPrivate, prime);
    exchange.mPublic = Bytes(own);
    gcry_mpi_release(own);
    gcry_mpi_release(generator);
    gcry_mpi_release(prime);
    return exchange;
  }

  // The window's key pair, drawn at its first question until the shared value with the daemon's half
  // in aReceived is as long as the prime, and the transport key from it (under mLock).
  bool DrawAndDerive(const std::string& aKey, const char* aReceived) {
    Exchange& exchange = mExchanges[aKey];
    if (exchange.mDrawn) return Derive(exchange, aReceived);
    const std::size_t primeLength = std::strlen(kPrime) / 2;
    for (int draw = 0; draw < 64; ++draw) {
      BeginLocked(aKey);
      if (!Derive(exchange, aReceived)) return false;
      if (exchange.mSharedLength == primeLength) break;
    }
    exchange.mDrawn = true;
    return true;
  }

  // The transport key from the other side's public value in aReceived (under mLock).
  static bool Derive(Exchange& aExchange, const char* aReceived) {
    GKeyFile* text = g_key_file_new();
    gchar* encoded = g_key_file_load_from_data(text, aReceived, std::strlen(aReceived), G_KEY_FILE_NONE, nullptr)
                         ? g_key_file_get_value(text, kExchangeGroup, "public", nullptr)
                         : nullptr;
    g_key_file_free(text);
    if (!encoded) return false;
    gsize length = 0;
    guchar* peer = g_base64_decode(encoded, &length);
    g_free(encoded);
    gcry_mpi_t other = nullptr;
    gcry_mpi_scan(&other, GCRYMPI_FMT_USG, peer, length, nullptr);
    g_free(peer);
    gcry_mpi_t prime = Prime();
    gcry_mpi_t shared = gcry_mpi_new(0);
    gcry_mpi_powm(shared, other, aExchange.mPrivate, prime);
    const std::string secret = Bytes(shared);
    aExchange.mSharedLength = secret.size();
    gcry_mpi_release(shared);
    gcry_mpi_release(prime);
    gcry_mpi_release(other);
    // HKDF-SHA256 without salt (a hash length of zero bytes) and without info, one block.
    const unsigned char salt[32] = {};
    unsigned char pseudoRandom[32];
    Hmac(salt, sizeof salt, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), pseudoRandom);
    const unsigned char counter = 1;
    unsigned char block[32];
    Hmac(pseudoRandom, sizeof pseudoRandom, &counter, 1, block);
    std::memcpy(aExchange.mKey, block, kBlock);
    return true;
  }

  static void Hmac(const unsigned char* aKey, std::size_t aKeyLength, const unsigned char* aData, std::size_t aLength,
                   unsigned char aOut[32]) {
    gcry_md_hd_t hmac = nullptr;
    gcry_md_open(&hmac, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC);
    gcry_md_setkey(hmac, aKey, aKeyLength);
    gcry_md_write(hmac, aData, aLength);
    std::memcpy(aOut, gcry_md_read(hmac, GCRY_MD_SHA256), 32);
    gcry_md_close(hmac);
  }

  // aPassword encrypted for the other side (PKCS#7 padding, a fresh initialisation vector).
  static std::string Encrypted(const Exchange& aExchange, const std::string& aPassword) {
    std::string plain = aPassword;
    plain.append(kBlock - plain.size() % kBlock, static_cast<char>(kBlock - plain.size() % kBlock));
    std::string cipher(plain.size(), '\0');
    unsigned char iv[kBlock];
    gcry_create_nonce(iv, sizeof iv);
    gcry_cipher_hd_t aes = nullptr;
    gcry_cipher_open(&aes, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, 0);
    gcry_cipher_setkey(aes, aExchange.mKey, kBlock);
    gcry_cipher_setiv(aes, iv, sizeof iv);
    gcry_cipher_encrypt(aes, cipher.data(), cipher.size(), plain.data(), plain.size());
    gcry_cipher_close(aes);
    return ExchangeText(aExchange.mPublic, &cipher, reinterpret_cast<const char*>(iv));
  }

  // The exchange's text: the played side's public value, and a secret with its initialisation vector.
  static std::string ExchangeText(const std::string& aPublic, const std::string* aSecret, const char* aIv) {
    const auto encode = [](const void* aData, std::size_t aLength) {
      gchar* text = g_base64_encode(static_cast<const guchar*>(aData), aLength);
      std::string encoded = text;
      g_free(text);
      return encoded;
    };
    std::string text = "[" + std::string(kExchangeGroup) + "]\npublic=" + encode(aPublic.data(), aPublic.size()) + "\n";
    if (aSecret) {
      text += "secret=" + encode(aSecret->data(), aSecret->size()) + "\n";
      text += "iv=" + encode(aIv, kBlock) + "\n";
    }
    return text;
  }

  std::string mFailure;
  std::atomic<int> mCalls{0};
  mutable std::mutex mLock;
  Answer mAnswer = Answer::Refuse;
  std::string mPassword;
  std::vector<std::string> mNames;
  std::map<std::string, Exchange> mExchanges;  // by caller and callback path
  std::vector<HeldWindow> mHeld;               // the windows a holding prompter holds, oldest first
  std::vector<HeldWindow> mStalled;            // the windows a stalling prompter took, oldest first
  std::map<std::string, Answer> mOpen;         // the windows open, with the answer they were shown with
  std::set<std::string> mDeclining;            // stalled windows made ready, to be declined when asked
  std::condition_variable mWindowsChanged;
  bool mEnding = false;  // EndEveryWindow declines every window that the daemon asks
};

}  // namespace vxtest
