#include "tests/app/frontend/xvfb_display.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <poll.h>

// Under LeakSanitizer: the X, D-Bus and Mesa libraries keep a few allocations for the life
// of the process on purpose; those are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\n"
         "leak:libLLVM\nleak:libSDL2\nleak:libxcb\n";
}

namespace frontend_test {
namespace {

// Keeps the GL driver mapped when SDL lets go of it, so leak reports can name it.
void pinGlDriver() {
  for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

struct Server {
  pid_t pid = -1;
  bool tried = false, ok = false;
  std::string failure;
  ~Server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

Server& server() {
  static Server s;
  return s;
}

}  // namespace

bool XvfbDisplay::ensure() {
  Server& s = server();
  if (s.tried) return s.ok;
  s.tried = true;
  if (access("/usr/bin/Xvfb", X_OK) != 0) {
    s.failure = "Xvfb is not installed (Debian package xvfb)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    s.failure = "no pipe for Xvfb";
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    std::string fd = std::to_string(fds[1]);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    s.failure = "fork failed";
    return false;
  }
  s.pid = pid;
  // Xvfb writes the display number it chose once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    s.failure = "Xvfb did not start";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // Tests must not depend on a sound card or a GPU.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  pinGlDriver();
  s.ok = true;
  return true;
}

const std::string& XvfbDisplay::failure() { return server().failure; }

}  // namespace frontend_test
