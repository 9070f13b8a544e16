#include "app/window/window_services.h"

#include <SDL.h>

#include "engine/services/advertising.h"
#include "engine/services/url_opener.h"

namespace app::window {

WindowServices::WindowServices() {
  // The engine has checked the address (http or https, no blanks) before it comes here.
  engine::UrlOpener::install([](const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    return engine::UrlOpener::execXdgOpen(address);
  });
  engine::Advertising::setWindowed(true);
}

WindowServices::~WindowServices() {
  engine::UrlOpener::install({});
  engine::Advertising::setWindowed(false);
}

}  // namespace app::window
