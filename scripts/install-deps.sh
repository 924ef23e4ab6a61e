#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests, the benchmarks
# and CI need. Does nothing when all of them are already there, so it is
# cheap to call before every build.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # Qt 6.4; libqt6opengl6-dev is needed by Qt Charts' CMake config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev libgl-dev
  # the plugins Qt Multimedia plays the customer screen's video with
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Qt's own texts in Turkish (standard buttons, dialogs, calendars)
  qt6-translations-l10n
  # libraries the program calls
  libcups2-dev libzint-dev libfreexl-dev libxlsxwriter-dev libzip-dev libcurl4-openssl-dev
  # the client libraries under Qt's SQLite and PostgreSQL drivers, read directly by long lists
  libsqlite3-dev libpq-dev
  # benchmarks, and the X connection the screen benchmarks time the display server on
  libbenchmark-dev libxcb1-dev
  # Turkish glyphs in rendered text and printouts
  fonts-dejavu-core
  # rendering printed PDFs to pictures and reading back their text in the print tests
  poppler-utils
  # decoding printed barcodes in the held-sale slip test
  zbar-tools
  # services the tests talk to (scripts/ci-services.sh)
  postgresql cups socat python3 python3-aiosmtpd
  # running the program without a display
  xvfb xauth
)

is_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

missing=()
for pkg in "${packages[@]}"; do
  is_installed "$pkg" || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

# CI runs as root; a developer's account goes through sudo.
as_root=()
if ((EUID != 0)); then
  as_root=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
