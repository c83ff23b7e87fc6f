// The envelope of the server protocol: request nonces, request signatures, the answer check and the
// escaping of address path items. Shared by the server client (VxServerLink) and by servers that
// speak the protocol. VxServerLink.h describes the whole scheme; every function here is pure except
// WireDrawNonce, and every one may be called from any thread.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonText.h"

// The 62 characters of a nonce, in the order of the draw pool.
inline constexpr std::string_view VX_NONCE_ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::size_t VX_NONCE_LENGTH = 16;
inline constexpr std::size_t VX_SIGNATURE_LENGTH = 16;
// Nonce followed by signature.
inline constexpr std::size_t VX_REQUEST_TEXT_LENGTH = VX_NONCE_LENGTH + VX_SIGNATURE_LENGTH;

// 16 distinct characters of VX_NONCE_ALPHABET, each drawn uniformly among those not drawn yet, in the
// order drawn (partial Fisher-Yates over the operating system's random source).
std::string WireDrawNonce();

// The text with every character that is not an ASCII letter or digit removed.
std::string WireKeepAlnum(std::string_view aText);

// SHA-256 of the bytes, 64 lower-case hexadecimal characters.
std::string WireSha256Hex(std::string_view aBytes);

// Signature of a POST: the first 16 hex characters of SHA-256(WireKeepAlnum(signing text + payload)).
// The payload is the JSON text of the request fields (JsonPayloadText).
std::string WireSignPost(std::string_view aSigningText, std::string_view aPayloadText);

// The payload text of the request fields (JsonPayloadText) written into aPayload, whose room is
// reused, and its POST signature (as WireSignPost gives it) taken in the same pass.
std::string WireWriteSignedPayload(std::string_view aSigningText, const VxJson& aFields, std::string& aPayload);

// Signature of a GET: the first 16 hex characters of SHA-256(signing text + nonce + item1 + item2 ...),
// nothing removed, nothing between the parts. The items are the unescaped texts.
std::string WireSignGet(std::string_view aSigningText, std::string_view aNonce, const std::vector<std::string>& aItems);

// Check input of a POST answer: WireKeepAlnum(check text + request text +
// lower(JsonPayloadText(data) without spaces)). The payload text is ASCII, so lower is ASCII lower.
std::string WirePostCheckInput(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData);

// Check input of a GET answer: WireKeepAlnum(check text + request text +
// full_lower(JsonDisplayText(data) with every ": None" replaced by ": null")). Of the full Unicode
// lower-casing only U+0130 (to "i" and a combining dot) and U+212A (to "k") leave an ASCII letter
// or digit behind; every other non-ASCII character is removed by the filter either way.
std::string WireGetCheckInput(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData);

// The digest that an answer carries in "response": SHA-256 of the check input, 64 lower-case hex.
std::string WirePostAnswerDigest(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData);
std::string WireGetAnswerDigest(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData);

// The body of a checked answer: {"data": data, "response": digest} as JSON text (for servers and
// tests). aGet chooses the GET check.
std::string WireAnswerBody(bool aGet, std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData);

// The client's check of a 200 answer body: the data dictionary when the body is a JSON object with a
// "response" text equal to the digest of its "data", and "data" is a dictionary; nothing otherwise
// (not JSON, another JSON value, no "data" or "response", "data" null or not a dictionary, another
// digest, more than aMaxValues JSON values). The body is read with ParseJsonText, which stops at the
// value past aMaxValues, so the values of a refused answer are never all built.
std::optional<VxJson> WireCheckAnswer(std::string_view aBody, bool aGet, std::string_view aCheckText,
                                      std::string_view aRequestText,
                                      std::size_t aMaxValues = std::numeric_limits<std::size_t>::max());

// One GET path item as it stands in the address: every byte outside A-Z a-z 0-9 - . _ ~ ! $ & ' ( ) * + , ; = : @ /
// as %XX (upper-case hex). "/" stays, so an item holding "/" spreads over several path segments, while
// the signature covers the unescaped item as one text.
std::string WireEscapePathItem(std::string_view aItem);
