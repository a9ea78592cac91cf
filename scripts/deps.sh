# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing, with one apt line.
QV_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-image-formats-plugins libqt6sql6-sqlite libqt6sql6-odbc
  unixodbc tdsodbc qt6-serialport-dev libasound2-dev socat xvfb xauth sqlite3 libsqlite3-dev libbenchmark-dev
  fonts-symbola)

qv_install_missing() {
  local missing=()
  for p in "${QV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

qv_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)"
}
