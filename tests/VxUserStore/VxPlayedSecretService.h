// A desktop secret service played by the test program on a private session bus (run-with-keyring.sh
// --silent): it takes the service's name on a bus connection of its own and answers the calls that
// libsecret makes for one password entry, with the faults of real desktops on demand:
// - silent: every call is dropped, as by a service that waits behind a window of its own (until the
//   service goes away: see Vanish);
// - late: every answer comes a set time after its call;
// - locked: its items stay locked until a window ("Unlock Keyring") is answered; a search that names
//   the schema ("xdg:schema") matches no locked item, as a desktop keyring's does;
// - no collection: a store first opens the window "Choose password for new keyring";
// - a window is answered after a set time (unlocked, or dismissed), or never, or cannot be shown (its
//   Prompt call fails);
// - a dismissal of a window can end the service, as it ended a desktop keyring's daemon while it
//   unlocked: the window's Completed signal goes out, the Dismiss call gets no answer, and the service
//   leaves the bus for a moment (VanishNow does the same at once, window or not);
// - an item can move right after a search found it, as when another run's store removes the entry
//   and stores it anew: it is then at another path, and the path the search gave leads nowhere.
// It keeps every call's name and every search's attributes.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

class PlayedSecretService {
 public:
  using Attributes = std::map<std::string, std::string>;
  struct Item {
    std::string mPath;
    Attributes mAttributes;
    std::string mSecret;
  };
  enum class WindowAnswer { Unlock, Dismiss, Never, CannotShow };

  // The one service of the program: takes the name at the first call. Failure() is empty when the
  // name is ours.
  static PlayedSecretService& Get() {
    static PlayedSecretService* service = new PlayedSecretService();  // lives until the program ends
    return *service;
  }
  std::string Failure() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mFailure;
  }

  // Back to an answering, unlocked service with one collection, no items and no delay.
  void Reset() {
    std::lock_guard<std::mutex> lock(mLock);
    mSilent = false;
    mDelay = {};
    mLocked = false;
    mHasCollection = true;
    mWindowAnswer = WindowAnswer::Unlock;
    mWindowAfter = {};
    mVanishOnDismiss = false;
    mItems.clear();
    mCalls.clear();
    mWindowsOpened = 0;
    mWindowsEnded = 0;
    mWindowEndedAt = {};
    mSearches.clear();
    mMovesAfterSearch.reset();
  }
  void SetSilent(bool aSilent) { Set(mSilent, aSilent); }
  void SetDelay(std::chrono::milliseconds aDelay) { Set(mDelay, aDelay); }
  void SetLocked(bool aLocked) { Set(mLocked, aLocked); }
  void SetCollection(bool aHasCollection) { Set(mHasCollection, aHasCollection); }
  void SetWindow(WindowAnswer aAnswer, std::chrono::milliseconds aAfter) {
    std::lock_guard<std::mutex> lock(mLock);
    mWindowAnswer = aAnswer;
    mWindowAfter = aAfter;
  }
  void SetVanishOnDismiss(bool aVanish) { Set(mVanishOnDismiss, aVanish); }
  // Leaves the bus now and comes back on a new connection, without ending an open window.
  void VanishNow() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      mWindowOpen = false;
    }
    Vanish();
  }
  // The member answers the open window now (unlocks it, or dismisses it with Escape); later windows
  // are answered as SetWindow says.
  void AnswerTheOpenWindow(WindowAnswer aAnswer) {
    std::lock_guard<std::mutex> lock(mLock);
    mEvents.push({std::chrono::steady_clock::now(), nullptr, aAnswer});
    mChanged.notify_all();
  }
  // The item with exactly aAttributes gets a new path right after the next search that finds it.
  void MoveAfterTheNextSearch(Attributes aAttributes) {
    std::lock_guard<std::mutex> lock(mLock);
    mMovesAfterSearch = std::move(aAttributes);
  }
  // When the last window ended (its Completed signal went out).
  std::chrono::steady_clock::time_point WindowEndedAt() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mWindowEndedAt;
  }
  // How many windows were opened (Prompt) and how many of them ended so far.
  int WindowsOpened() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mWindowsOpened;
  }
  int WindowsEnded() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mWindowsEnded;
  }
  void AddItem(Attributes aAttributes, std::string aSecret) {
    std::lock_guard<std::mutex> lock(mLock);
    mItems.push_back({kCollection + "/" + std::to_string(++mItemNumber), std::move(aAttributes), std::move(aSecret)});
  }

  std::vector<Item> Items() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mItems;
  }
  // The names of the calls received so far ("SearchItems", "CreateItem", "Delete", ...), in order.
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mCalls;
  }
  std::vector<Attributes> Searches() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mSearches;
  }

 private:
  inline static const std::string kService = "/org/freedesktop/secrets";
  inline static const std::string kCollection = "/org/freedesktop/secrets/collection/login";
  inline static const std::string kAlias = "/org/freedesktop/secrets/aliases/default";
  // Each window's path is new, as a desktop keyring's are: the end of one window reaches no other.
  inline static const std::string kPromptPrefix = "/org/freedesktop/secrets/prompt/p";

  struct Event {
    std::chrono::steady_clock::time_point mDue;
    GDBusMessage* mCall;                                 // a call to answer, or nullptr: the end of the open window
    std::optional<WindowAnswer> mAnswer = std::nullopt;  // the end's answer, when not the one set
    bool operator>(const Event& aOther) const { return mDue > aOther.mDue; }
  };

  PlayedSecretService() {
    const std::string failure = Connect();
    {
      std::lock_guard<std::mutex> lock(mLock);
      mFailure = failure;
    }
    if (failure.empty()) std::thread([this] { Answer(); }).detach();
  }

  // A connection of its own that owns the service's name.
  std::string Connect() {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) return Failure("no session bus", error);
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    if (!connection) return Failure("no connection", error);
    g_dbus_connection_add_filter(connection, TakeCalls, this, nullptr);
    {
      std::lock_guard<std::mutex> lock(mLock);
      mConnection = connection;
    }
    return RequestName(connection);
  }

  template <class T>
  void Set(T& aField, T aValue) {
    std::lock_guard<std::mutex> lock(mLock);
    aField = aValue;
  }

  static std::string RequestName(GDBusConnection* aConnection) {
    constexpr guint32 kDoNotQueue = 4;
    constexpr guint32 kPrimaryOwner = 1;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(aConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.secrets", kDoNotQueue),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) return Failure("RequestName failed", error);
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    if (result != kPrimaryOwner) return "the name belongs to another connection (" + std::to_string(result) + ")";
    return {};
  }

  // Leaves the bus and comes back on a new connection: watchers of the old one see the service vanish,
  // and the calls not answered yet (dropped or due later) end with an error as it goes.
  void Vanish() {
    GDBusConnection* old = nullptr;
    std::vector<GDBusMessage*> unanswered;
    {
      std::lock_guard<std::mutex> lock(mLock);
      old = mConnection;
      unanswered.swap(mDropped);
      while (!mEvents.empty()) {
        if (mEvents.top().mCall) unanswered.push_back(mEvents.top().mCall);
        mEvents.pop();
      }
    }
    for (GDBusMessage* call : unanswered) {
      GDBusMessage* error = Error(call, "org.freedesktop.DBus.Error.NoReply", "the service went away");
      g_dbus_connection_send_message(old, error, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
      g_object_unref(error);
      g_object_unref(call);
    }
    g_dbus_connection_flush_sync(old, nullptr, nullptr);
    g_dbus_connection_close_sync(old, nullptr, nullptr);
    // A service that could not come back fails the tests after it (they look at Failure()).
    const std::string failure = Connect();
    if (failure.empty()) return;
    std::lock_guard<std::mutex> lock(mLock);
    mFailure = "it did not come back: " + failure;
  }

  static std::string Failure(const std::string& aWhat, GError* aError) {
    std::string text = aWhat + ": " + (aError ? aError->message : "");
    if (aError) g_error_free(aError);
    return text;
  }

  // The connection's own thread: every incoming call goes to the answering thread.
  static GDBusMessage* TakeCalls(GDBusConnection*, GDBusMessage* aMessage, gboolean aIncoming, gpointer aSelf) {
    if (!aIncoming || g_dbus_message_get_message_type(aMessage) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return aMessage;
    auto* self = static_cast<PlayedSecretService*>(aSelf);
    std::lock_guard<std::mutex> lock(self->mLock);
    self->mCalls.emplace_back(g_dbus_message_get_member(aMessage) ? g_dbus_message_get_member(aMessage) : "");
    if (self->mSilent) {
      self->mDropped.push_back(aMessage);
      return nullptr;
    }
    self->mEvents.push({std::chrono::steady_clock::now() + self->mDelay, aMessage});
    self->mChanged.notify_all();
    return nullptr;
  }

  void Answer() {
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
      if (mEvents.empty()) {
        mChanged.wait(lock);
        continue;
      }
      const Event next = mEvents.top();
      if (std::chrono::steady_clock::now() < next.mDue) {
        mChanged.wait_until(lock, next.mDue);
        continue;
      }
      mEvents.pop();
      if (next.mCall) {
        GDBusMessage* reply = Handle(next.mCall);
        g_object_unref(next.mCall);
        GDBusConnection* connection = mConnection;
        lock.unlock();
        if (reply) {
          g_dbus_connection_send_message(connection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
          g_object_unref(reply);
        }
      } else {
        const bool unlock = next.mAnswer.value_or(mWindowAnswer) == WindowAnswer::Unlock;
        if (unlock) mLocked = false;
        mHasCollection = mHasCollection || unlock;
        lock.unlock();
        EndWindow(!unlock);
      }
      lock.lock();
    }
  }

  // Completed(dismissed, result) of the open window: the unlocked paths, or the new collection.
  void EndWindow(bool aDismissed) {
    std::string caller;
    std::string prompt;
    GDBusConnection* connection = nullptr;
    bool creates = false;
    bool vanish = false;
    std::vector<std::string> paths;
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (!mWindowOpen) return;
      mWindowOpen = false;
      ++mWindowsEnded;
      mWindowEndedAt = std::chrono::steady_clock::now();
      caller = mWindowCaller;
      prompt = mWindowPath;
      connection = mConnection;
      creates = mWindowCreates;
      paths = mWindowPaths;
      vanish = aDismissed && mVanishOnDismiss;
    }
    GVariant* result = nullptr;
    if (creates) {
      result = g_variant_new_object_path(aDismissed ? "/" : kCollection.c_str());
    } else {
      GVariantBuilder unlocked;
      g_variant_builder_init(&unlocked, G_VARIANT_TYPE("ao"));
      if (!aDismissed) {
        for (const auto& path : paths) g_variant_builder_add(&unlocked, "o", path.c_str());
      }
      result = g_variant_builder_end(&unlocked);
    }
    GDBusMessage* signal = g_dbus_message_new_signal(prompt.c_str(), "org.freedesktop.Secret.Prompt", "Completed");
    g_dbus_message_set_destination(signal, caller.c_str());
    g_dbus_message_set_body(signal, g_variant_new("(bv)", aDismissed, result));
    g_dbus_connection_send_message(connection, signal, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(signal);
    if (vanish) {
      // The Dismiss call is never answered: the service's process is gone.
      g_dbus_connection_flush_sync(connection, nullptr, nullptr);
      Vanish();
    }
  }

  static GDBusMessage* Error(GDBusMessage* aCall, const char* aName, const char* aText) {
    return g_dbus_message_new_method_error_literal(aCall, aName, aText);
  }
  static GDBusMessage* Reply(GDBusMessage* aCall, GVariant* aBody) {
    GDBusMessage* reply = g_dbus_message_new_method_reply(aCall);
    if (aBody) g_dbus_message_set_body(reply, aBody);
    return reply;
  }

  bool Matches(const Item& aItem, const Attributes& aSearch) const {
    for (const auto& [name, value] : aSearch) {
      if (mLocked && name == "xdg:schema") return false;  // not matched on a locked item
      const auto it = aItem.mAttributes.find(name);
      if (it == aItem.mAttributes.end() || it->second != value) return false;
    }
    return true;
  }

  static Attributes TakeAttributes(GVariant* aDictionary) {
    Attributes attributes;
    GVariantIter iter;
    g_variant_iter_init(&iter, aDictionary);
    const gchar* name = nullptr;
    const gchar* value = nullptr;
    while (g_variant_iter_next(&iter, "{&s&s}", &name, &value)) attributes[name] = value;
    return attributes;
  }

  // Opens the window of a call (answered by its Prompt call) and gives the prompt's path.
  GVariant* OpenWindow(GDBusMessage* aCall, bool aCreates, std::vector<std::string> aPaths) {
    mWindowOpen = false;
    mWindowCaller = g_dbus_message_get_sender(aCall) ? g_dbus_message_get_sender(aCall) : "";
    mWindowCreates = aCreates;
    mWindowPaths = std::move(aPaths);
    mWindowPath = kPromptPrefix + std::to_string(++mWindowNumber);
    return g_variant_new_object_path(mWindowPath.c_str());
  }

  // Under mLock.
  GDBusMessage* Handle(GDBusMessage* aCall) {
    const std::string member = g_dbus_message_get_member(aCall) ? g_dbus_message_get_member(aCall) : "";
    const std::string path = g_dbus_message_get_path(aCall) ? g_dbus_message_get_path(aCall) : "";
    GVariant* body = g_dbus_message_get_body(aCall);
    if (member == "GetAll") {
      GVariantBuilder properties;
      g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
      if (path == kService) {
        GVariantBuilder collections;
        g_variant_builder_init(&collections, G_VARIANT_TYPE("ao"));
        if (mHasCollection) g_variant_builder_add(&collections, "o", kCollection.c_str());
        g_variant_builder_add(&properties, "{sv}", "Collections", g_variant_builder_end(&collections));
      }
      for (const Item& item : mItems) {
        if (item.mPath != path) continue;
        GVariantBuilder attributes;
        g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
        for (const auto& [name, value] : item.mAttributes) {
          g_variant_builder_add(&attributes, "{ss}", name.c_str(), value.c_str());
        }
        g_variant_builder_add(&properties, "{sv}", "Attributes", g_variant_builder_end(&attributes));
        g_variant_builder_add(&properties, "{sv}", "Label", g_variant_new_string("played item"));
        g_variant_builder_add(&properties, "{sv}", "Locked", g_variant_new_boolean(mLocked));
        g_variant_builder_add(&properties, "{sv}", "Created", g_variant_new_uint64(0));
        g_variant_builder_add(&properties, "{sv}", "Modified", g_variant_new_uint64(0));
      }
      return Reply(aCall, g_variant_new("(a{sv})", &properties));
    }
    if (member == "OpenSession") {
      const gchar* algorithm = nullptr;
      GVariant* input = nullptr;
      g_variant_get(body, "(&sv)", &algorithm, &input);
      g_variant_unref(input);
      if (std::string(algorithm) != "plain") {
        return Error(aCall, "org.freedesktop.DBus.Error.NotSupported", "only plain sessions");
      }
      return Reply(aCall, g_variant_new("(vo)", g_variant_new_string(""), "/org/freedesktop/secrets/session/1"));
    }
    if (member == "SearchItems") {
      GVariant* dictionary = g_variant_get_child_value(body, 0);
      const Attributes search = TakeAttributes(dictionary);
      g_variant_unref(dictionary);
      mSearches.push_back(search);
      GVariantBuilder unlocked;
      GVariantBuilder locked;
      g_variant_builder_init(&unlocked, G_VARIANT_TYPE("ao"));
      g_variant_builder_init(&locked, G_VARIANT_TYPE("ao"));
      for (Item& item : mItems) {
        if (!Matches(item, search)) continue;
        g_variant_builder_add(mLocked ? &locked : &unlocked, "o", item.mPath.c_str());
        if (mMovesAfterSearch == item.mAttributes) {
          item.mPath = kCollection + "/" + std::to_string(++mItemNumber);
          mMovesAfterSearch.reset();
        }
      }
      return Reply(aCall, g_variant_new("(aoao)", &unlocked, &locked));
    }
    if (member == "Unlock") {
      std::vector<std::string> paths;
      GVariantIter* iter = nullptr;
      const gchar* object = nullptr;
      g_variant_get(body, "(ao)", &iter);
      while (g_variant_iter_next(iter, "&o", &object)) paths.emplace_back(object);
      g_variant_iter_free(iter);
      if (!mLocked) {
        GVariantBuilder unlocked;
        g_variant_builder_init(&unlocked, G_VARIANT_TYPE("ao"));
        for (const auto& object_path : paths) g_variant_builder_add(&unlocked, "o", object_path.c_str());
        return Reply(aCall, g_variant_new("(ao@o)", &unlocked, g_variant_new_object_path("/")));
      }
      return Reply(aCall, g_variant_new("(@ao@o)", g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0),
                                        OpenWindow(aCall, false, paths)));
    }
    if (member == "Prompt") {
      if (mWindowAnswer == WindowAnswer::CannotShow) {
        return Error(aCall, "org.freedesktop.DBus.Error.Failed", "no window can be shown");
      }
      mWindowOpen = true;
      ++mWindowsOpened;
      if (mWindowAnswer != WindowAnswer::Never)
        mEvents.push({std::chrono::steady_clock::now() + mWindowAfter, nullptr});
      mChanged.notify_all();
      return Reply(aCall, nullptr);
    }
    if (member == "Dismiss") {
      mWindowAnswer = WindowAnswer::Dismiss;
      mEvents.push({std::chrono::steady_clock::now(), nullptr});
      mChanged.notify_all();
      return mVanishOnDismiss ? nullptr : Reply(aCall, nullptr);
    }
    if (member == "GetSecrets") {
      GVariantBuilder secrets;
      g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
      GVariantIter* iter = nullptr;
      const gchar* session = nullptr;
      const gchar* object = nullptr;
      g_variant_get(body, "(ao&o)", &iter, &session);
      while (g_variant_iter_next(iter, "&o", &object)) {
        for (const Item& item : mItems) {
          if (item.mPath != object || mLocked) continue;
          g_variant_builder_add(
              &secrets, "{o(o@ay@ays)}", object, session, g_variant_new_array(G_VARIANT_TYPE_BYTE, nullptr, 0),
              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, item.mSecret.data(), item.mSecret.size(), 1),
              "text/plain");
        }
      }
      g_variant_iter_free(iter);
      return Reply(aCall, g_variant_new("(a{o(oayays)})", &secrets));
    }
    if (member == "GetSecret") {
      const gchar* session = nullptr;
      g_variant_get(body, "(&o)", &session);
      for (const Item& item : mItems) {
        if (item.mPath != path) continue;
        if (mLocked) return Error(aCall, "org.freedesktop.Secret.Error.IsLocked", "the item is locked");
        return Reply(aCall, g_variant_new("((o@ay@ays))", session, g_variant_new_array(G_VARIANT_TYPE_BYTE, nullptr, 0),
                                          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, item.mSecret.data(),
                                                                    item.mSecret.size(), 1),
                                          "text/plain"));
      }
      return Error(aCall, "org.freedesktop.Secret.Error.NoSuchObject", "no such item");
    }
    if (member == "CreateItem") {
      if (!mHasCollection) return Error(aCall, "org.freedesktop.Secret.Error.NoSuchObject", "no such collection");
      if (mLocked) return Error(aCall, "org.freedesktop.Secret.Error.IsLocked", "the collection is locked");
      GVariant* properties = g_variant_get_child_value(body, 0);
      GVariant* dictionary =
          g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
      const Attributes attributes = dictionary ? TakeAttributes(dictionary) : Attributes{};
      if (dictionary) g_variant_unref(dictionary);
      g_variant_unref(properties);
      GVariant* secret = g_variant_get_child_value(body, 1);
      GVariant* value = g_variant_get_child_value(secret, 2);
      gsize length = 0;
      const auto* bytes = static_cast<const char*>(g_variant_get_fixed_array(value, &length, 1));
      std::string text(bytes, length);
      g_variant_unref(value);
      g_variant_unref(secret);
      std::string itemPath;
      for (Item& item : mItems) {
        if (item.mAttributes == attributes) {
          item.mSecret = text;
          itemPath = item.mPath;
        }
      }
      if (itemPath.empty()) {
        itemPath = kCollection + "/" + std::to_string(++mItemNumber);
        mItems.push_back({itemPath, attributes, text});
      }
      return Reply(aCall, g_variant_new("(oo)", itemPath.c_str(), "/"));
    }
    if (member == "CreateCollection") {
      return Reply(aCall, g_variant_new("(o@o)", "/", OpenWindow(aCall, true, {})));
    }
    if (member == "ReadAlias") {
      return Reply(aCall, g_variant_new("(o)", mHasCollection ? kCollection.c_str() : "/"));
    }
    if (member == "Delete") {
      for (auto it = mItems.begin(); it != mItems.end(); ++it) {
        if (it->mPath == path) {
          mItems.erase(it);
          break;
        }
      }
      return Reply(aCall, g_variant_new("(o)", "/"));
    }
    return Error(aCall, "org.freedesktop.DBus.Error.UnknownMethod", "not played");
  }

  std::string mFailure;                    // guarded by mLock
  GDBusConnection* mConnection = nullptr;  // kept open until the program ends (or the service vanishes)

  mutable std::mutex mLock;
  std::condition_variable mChanged;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> mEvents;
  std::vector<GDBusMessage*> mDropped;  // the calls a silent service took and never answers
  bool mSilent = false;
  std::chrono::milliseconds mDelay{};
  bool mLocked = false;
  bool mHasCollection = true;
  WindowAnswer mWindowAnswer = WindowAnswer::Unlock;
  std::chrono::milliseconds mWindowAfter{};
  bool mVanishOnDismiss = false;
  bool mWindowOpen = false;
  int mWindowsOpened = 0;
  int mWindowsEnded = 0;
  std::chrono::steady_clock::time_point mWindowEndedAt;
  std::optional<Attributes> mMovesAfterSearch;
  std::string mWindowCaller;
  std::string mWindowPath;
  int mWindowNumber = 0;
  bool mWindowCreates = false;
  std::vector<std::string> mWindowPaths;
  std::vector<Item> mItems;
  int mItemNumber = 0;
  std::vector<std::string> mCalls;
  std::vector<Attributes> mSearches;
};

}  // namespace vxtest
