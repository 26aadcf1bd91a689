// The live network of a program on the machine: reachability from its routes, pings as real
// ICMP echoes. (The web build has its own, src/platform/web/.)
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <linux/errqueue.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "engine/log.h"
#include "platform/net.h"
#include "platform/net_settings.h"

namespace eng {

namespace {

// Owns one descriptor and closes it exactly once; -1 stands for none. Copying is deleted, since
// two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Swapping hands the old descriptor to the temporary on the right, which closes it as it dies.
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The Internet checksum: adds big-endian 16-bit words, folds the carries back in (0x12345 becomes
// 0x2345 + 1 = 0x2346) and inverts. An odd last byte counts as a high byte. The result is in
// network order, ready to be copied into the packet.
uint16_t checksum(const unsigned char* data, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (n & 1) sum += static_cast<uint32_t>(data[n - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<uint16_t>(~sum));
}

// Wall-clock seconds, because the kernel's SO_TIMESTAMPNS stamps use the same clock; a monotonic
// time could not be subtracted from them.
double realNow() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Returns -1 with errno set when the system refuses this kind of socket. Non-blocking, so no frame
// waits on it.
int openIcmp(bool raw) {
  return ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// Tells apart pings of the same process, which share an id. Starts at 1 and wraps from 65535 to 0.
uint16_t nextSequence() {
  static uint16_t seq = 0;
  return ++seq;
}

// An ICMP echo on a raw socket when the process may open one, else on a datagram ("ping")
// socket. The reply time is taken from the kernel's arrival stamp, so polling once a frame
// does not add the frame's length to it.
class IcmpPing final : public Ping {
 public:
  // Sends the one echo at once. Each failure here ends the ping through fail(), so isDone() then
  // answers true without touching the socket.
  explicit IcmpPing(const std::string& address) : Ping(address) {
    if (::inet_pton(AF_INET, address.c_str(), &to_.sin_addr) != 1) {
      log::platformError("ping: \"" + address + "\" is not a numeric IPv4 address; the ping failed");
      fail();
      return;
    }
    to_.sin_family = AF_INET;
    raw_ = true;
    fd_ = Fd(openIcmp(true));
    if (fd_.get() < 0) {
      raw_ = false;
      fd_ = Fd(openIcmp(false));
    }
    if (fd_.get() < 0) {
      log::platformError(std::string("ping: no ICMP socket is permitted (raw or datagram): ") + std::strerror(errno));
      fail();
      return;
    }
    int on = 1;
    ::setsockopt(fd_.get(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // Unreachable-host reports reach a datagram socket only through its error queue.
    if (!raw_) ::setsockopt(fd_.get(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    // The low 16 bits of the process id: 70000 gives 4464. It counts only on a raw socket; a
    // datagram socket's id is set by the kernel.
    id_ = static_cast<uint16_t>(::getpid() & 0xffff);
    seq_ = nextSequence();

    // Eight bytes of ICMP header and eight of payload.
    unsigned char packet[16] = {};
    icmphdr h{};
    h.type = ICMP_ECHO;
    h.un.echo.id = htons(id_);
    h.un.echo.sequence = htons(seq_);
    std::memcpy(packet, &h, sizeof h);
    std::memcpy(packet + sizeof h, "waterpark", 8);
    // Summed while the header's checksum field is still zero, as the sum requires, and only then
    // put in place.
    uint16_t sum = checksum(packet, sizeof packet);
    std::memcpy(packet + offsetof(icmphdr, checksum), &sum, sizeof sum);
    // Taken before sending, so a very fast reply cannot be stamped earlier than its request.
    sentAt_ = realNow();
    if (::sendto(fd_.get(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_) < 0) {
      log::platformError("ping " + address + ": cannot send: " + std::strerror(errno));
      fail();
    }
  }

  // Drains the waiting datagrams until one ends the ping or none is left; unrelated traffic may be
  // queued ahead of the reply. With neither reply nor error it stays false, so the caller decides
  // how long to wait.
  bool isDone() override {
    while (!done_ && readOne()) {
    }
    if (!done_ && !raw_) readErrors();
    return done_;
  }

 private:
  // Reads one waiting datagram; false when none is waiting.
  bool readOne() {
    unsigned char buf[1500];
    char control[256];
    sockaddr_in from{};
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(fd_.get(), &msg, MSG_DONTWAIT);
    // No datagram waiting and a pending socket error both end the loop; on a datagram socket
    // isDone() then asks the error queue for the reason.
    if (n < 0) return false;
    double arrived = arrival(msg);
    const unsigned char* icmp = buf;
    size_t len = static_cast<size_t>(n);
    if (raw_) {
      // A raw socket hears every ICMP message of the machine, behind its IP header.
      if (len < sizeof(iphdr)) return true;
      // The low four bits give the IP header's length in 32-bit words: 0x45 means 5 * 4 = 20
      // bytes, so the ICMP header starts at byte 20.
      size_t ihl = static_cast<size_t>(buf[0] & 0x0f) * 4;
      if (len < ihl + sizeof(icmphdr)) return true;
      icmp += ihl;
      len -= ihl;
    }
    // Returning true for a datagram that is too short skips it and lets the loop go on to the
    // next.
    if (len < sizeof(icmphdr)) return true;
    icmphdr h{};
    std::memcpy(&h, icmp, sizeof h);
    // Sequence and sender must match on both kinds of socket. The id is compared on raw sockets
    // only, where replies to other programs' pings arrive too.
    if (h.type == ICMP_ECHOREPLY && ntohs(h.un.echo.sequence) == seq_ && from.sin_addr.s_addr == to_.sin_addr.s_addr &&
        (!raw_ || ntohs(h.un.echo.id) == id_)) {
      double ms = (arrived - sentAt_) * 1000.0;
      // Cut to whole milliseconds, so 12.9 gives 12. If the wall clock was set back meanwhile the
      // difference is negative and counts as 0.
      finish(ms < 0 ? 0 : static_cast<int>(ms));
      log::platformInfo("ping " + address() + ": replied in " + std::to_string(time()) + " ms");
    } else if (raw_ && h.type == ICMP_DEST_UNREACH && quotesOurEcho(icmp, len)) {
      log::platformError("ping " + address() + ": the host is unreachable");
      fail();
    }
    return true;
  }

  // Whether an error message carries our echo request in its quoted original.
  bool quotesOurEcho(const unsigned char* icmp, size_t len) const {
    // The quoted packet follows the error's own 8-byte header: with a 20-byte IP header our echo
    // header starts at byte 28, and at least 36 bytes are needed.
    size_t at = sizeof(icmphdr);
    if (len < at + sizeof(iphdr)) return false;
    size_t ihl = static_cast<size_t>(icmp[at] & 0x0f) * 4;
    if (len < at + ihl + sizeof(icmphdr)) return false;
    icmphdr quoted{};
    std::memcpy(&quoted, icmp + at + ihl, sizeof quoted);
    return quoted.type == ICMP_ECHO && ntohs(quoted.un.echo.id) == id_ && ntohs(quoted.un.echo.sequence) == seq_;
  }

  // Fetches one report from the error queue without waiting. An empty queue leaves the ping
  // running.
  void readErrors() {
    unsigned char buf[256];
    char control[512];
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    if (::recvmsg(fd_.get(), &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR) {
        sock_extended_err err{};
        std::memcpy(&err, CMSG_DATA(c), sizeof err);
        log::platformError("ping " + address() + ": " + std::strerror(static_cast<int>(err.ee_errno)));
        fail();
        return;
      }
  }

  // The kernel's stamp from the control data, or the present time if none came with the message.
  double arrival(msghdr& msg) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
        timespec ts{};
        std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
      }
    return realNow();
  }

  Fd fd_;
  sockaddr_in to_{};
  bool raw_ = false;
  uint16_t id_ = 0, seq_ = 0;
  double sentAt_ = 0;
};

// Reports any route as ViaLocalArea; it does not tell a carrier's link from others.
class MachineNetwork final : public Network {
 public:
  // Whether the machine has a route towards the probe's address: connecting a UDP socket
  // only looks the route up, it sends nothing.
  Reachability reachability() override {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    // A probe address that is not numeric IPv4 reads as no network.
    if (::inet_pton(AF_INET, netSettings().probeAddress.c_str(), &to.sin_addr) != 1) return Reachability::NotReachable;
    Fd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Reachability::NotReachable;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) return Reachability::NotReachable;
    return Reachability::ViaLocalArea;
  }
  std::shared_ptr<Ping> ping(const std::string& address) override { return std::make_shared<IcmpPing>(address); }
};

}  // namespace

std::unique_ptr<Network> makeLiveNetwork() { return std::make_unique<MachineNetwork>(); }

// Opens a socket of each kind to see whether it is allowed; Fd closes it again before the next
// turn.
IcmpPermission icmpPermission() {
  IcmpPermission p;
  for (bool raw : {true, false}) {
    Fd fd(openIcmp(raw));
    (raw ? p.raw : p.datagram) = fd.get() >= 0;
  }
  return p;
}

}  // namespace eng
