// Whose server listens on a loopback port. Plain HTTP to loopback carries every request as it is (the
// log-in form with its password too), and any local user can listen on a free loopback port: so the
// client speaks plain HTTP only to a listener of its own user. The kernel names the owner of every
// listening socket: its socket diagnostics (the listening sockets alone), or else its socket tables
// (/proc/net/tcp and /proc/net/tcp6, which list every connection as well).
#pragma once

#include <sys/types.h>

#include <string_view>

// True when at least one socket listens where a connection to aIp:aPort arrives (that address, or the
// wildcard address of either family on that port; an IPv4 address also as its IPv6 mapped form) and
// every such socket belongs to aUser. aIp is a numeric IPv4 or IPv6 address. False when the kernel
// tells nothing.
bool LoopbackListenerBelongsTo(std::string_view aIp, int aPort, uid_t aUser);

// The same test on the text of the two tables as the kernel writes them.
bool ListenersInTablesBelongTo(std::string_view aTcpTable, std::string_view aTcp6Table, std::string_view aIp, int aPort,
                               uid_t aUser);
