// The server's outgoing mail: one file per mail in the mail-drop folder (a local mail transfer or a
// test picks them up there), written by the outbox's sender (VxRefMailOutbox.h). A mail file is
// written whole under a temporary name and then renamed, so a reader never sees half a mail; its name
// holds no text of the request.
//
// File "<milliseconds since 1970>-<the mail's id in the outbox>.mail", readable by the owner only:
//   To: <address>
//   Subject: <subject>
//   Date: <RFC 5322 date, UTC>
//   <blank line>
//   <body lines>
// A mail that carries a code has the body line "Code: <digits>".
//
// Every mail written is also announced as one line on the log ("MAIL") once AnnounceNoticesOnLog asked
// for it (the server program does; a server inside another program's process does not, so that its
// codes stay out of that program's log), and, once CopyNoticesTo has named a file, appended to that file
// (the operator's terminal, say):
//   Mail to <address>: <subject>. Code: <digits>    (". Code: <digits>" only for a mail with a code)
// so that whoever runs a local server can read the codes without a mail transfer.
#pragma once

#include <cstdint>
#include <string>

class VxRefMailDrop {
 public:
  // Makes the folder when missing (readable by this user only) and removes the temporary files of mails
  // that were never finished; false with the reason in aError, also when it is not a folder of the
  // server's own (a symbolic link, or a folder of another user than this one, the administrator and the
  // owner of the folder it lies in: VxRefOwnFiles.h). Every mail is written into the folder by its name
  // alone, as a new file renamed over the mail's name: never through a link there.
  bool Open(const std::string& aFolder, std::string& aError);
  const std::string& Folder() const { return mFolder; }
  // Writes one mail as "<aName>.mail" (a mail of that name is replaced: it is the same mail again),
  // dated aTime (seconds since 1970); false when it cannot be written. The address must be one header
  // line (checked by the caller: no blanks, no control characters).
  bool Send(const std::string& aName, std::int64_t aTime, const std::string& aTo, const std::string& aSubject,
            const std::string& aBody);

  // Every mail drop of this process appends the notice line of each mail it writes to this file from
  // now on (opened once for appending, made 0600 when missing); false with the reason when it cannot be
  // opened. The file is taken by the rule of VxRefReadFolders.h (a link there, another user's file or
  // one that others may write is refused: the codes would go where he chose), or it is a descriptor of
  // this process's own, "/dev/fd/<n>" (as the start script gives its terminal). An empty path stops the
  // copies.
  static bool CopyNoticesTo(const std::string& aPath, std::string& aError);
  // Whether every mail drop of this process announces its notice lines on the log (off at first).
  static void AnnounceNoticesOnLog(bool aAnnounce);
  // The notice line of a mail, without its line end.
  static std::string NoticeOf(const std::string& aTo, const std::string& aSubject, const std::string& aBody);

 private:
  std::string mFolder;
};
