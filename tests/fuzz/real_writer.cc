// SPDX-License-Identifier: MIT
// Fuzz target: any finite extended value under any real-number flags,
// precision -5 to 60 and width 0 to 80. The text must stay within the bound
// its area was sized by, reach the descriptor whole through cout, and for
// values in the single-precision range read back within half a unit of the
// last decimal asked for (a unit, past the rounding table's reach).
#include <fcntl.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/real_format.h"
#include "console/streams.h"
#include "platform/posix/handles.h"
#include "tests/support/host.h"

namespace {

using console::ios;

int null_fd() {
  static int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 13) return 0;
  // The first ten bytes are an extended real's image.
  xr::xreal xr = testing_support::x_from_image(data);
  if (xr::x_exp(xr) == 0x7FFF) return 0;  // infinities and NaNs
  if (xr::x_exp(xr) != 0) xr.sig |= 1ull << 63;  // a normal number has its leading bit
  const long double x = testing_support::x_to_host(xr);

  static const std::uint32_t kFlags[] = {ios::showpoint, ios::uppercase, ios::showpos,
                                         ios::scientific, ios::fixed};
  std::uint32_t flags = 0;
  for (int i = 0; i < 5; ++i) if (data[10] & (1u << i)) flags |= kFlags[i];
  int precision = static_cast<int>(data[11] % 66) - 5;
  int width = data[12] % 81;

  const console::real_style style =
      console::real_style_of(flags, static_cast<std::int16_t>(precision));
  int bound = console::real_text_bound(xr, style.decimals);
  if (bound > console::kRealAreaMax) std::abort();
  char* area = static_cast<char*>(std::malloc(static_cast<std::size_t>(bound)));
  const char* prefix = nullptr;
  int len = console::real_text(xr, style, area, bound, &prefix);
  if (len < 1 || len >= bound || area[len] != '\0' || std::strlen(area) != static_cast<std::size_t>(len)) std::abort();
  std::string text = std::string(prefix ? prefix : "") + area;
  std::free(area);

  // The same text through cout, padded as one field.
  platform::bind_handle(0, null_fd());
  platform::bind_handle(1, null_fd());
  platform::bind_handle(2, null_fd());
  console::setup();
  console::cout.x_flags &= ~ios::unitbuf;
  console::cout.setf(flags);
  console::cout.x_precision = static_cast<std::int16_t>(precision);
  console::cout.x_width = static_cast<std::int16_t>(width);
  console::cout << xr;
  long pending = console::cout.bp->pending();
  long want = static_cast<long>(text.size()) > width ? static_cast<long>(text.size()) : width;
  console::cleanup();
  if (want <= 512 && pending != want) std::abort();

  long double mag = std::fabs(x);
  if (mag != 0 && (mag < FLT_TRUE_MIN || mag > FLT_MAX)) return 0;
  int P = precision > 0 ? precision : 6;
  std::size_t e_at = text.find_first_of("eE");
  long double unit;
  if (e_at == std::string::npos) unit = std::pow(10.0L, -P);
  else unit = std::pow(10.0L, std::atoi(text.c_str() + e_at + 1) - P);
  bool past_table = e_at == std::string::npos ? (std::log10(mag) + P > 20) : P > 20;
  long double tol = (past_table ? unit : unit / 2) * (1 + 1e-9L) + mag * 1e-17L;
  long double back = std::strtold(text.c_str(), nullptr);
  if (std::fabs(back - x) > tol) std::abort();
  return 0;
}
