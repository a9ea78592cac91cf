# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing, with one apt line.
QV_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-image-formats-plugins libqt6sql6-sqlite libqt6sql6-odbc
  unixodbc tdsodbc qt6-serialport-dev libasound2-dev socat xvfb xauth sqlite3 libsqlite3-dev libbenchmark-dev
  libfontconfig-dev fonts-wine fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-symbola locales)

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

# Builds the given targets, or everything (every test program included) when none is named. One build of
# build/ at a time: a second one (another scripts/run, scripts/test) waits for the first.
qv_build() {
  mkdir -p build
  {
    if ! flock -n 8; then
      echo "Waiting for another build in build/ to finish..." >&2
      flock 8
    fi
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    if [ $# -gt 0 ]; then
      cmake --build build -j"$(nproc)" --target "$@"
    else
      cmake --build build -j"$(nproc)"
    fi
  } 8>build/.build.lock
}

# A locale that names a country's formats; C, C.UTF-8 and POSIX name none.
qv_real_locale() {
  case "${1:-}" in
    "" | C | POSIX | C.* | c.*) return 1 ;;
    *) return 0 ;;
  esac
}

# The locale a category takes: LC_ALL, else LC_<category>, else LANG.
qv_effective_locale() {
  local var="LC_$1"
  echo "${LC_ALL:-${!var:-${LANG:-}}}"
}

# Makes the system locale (e.g. pt_PT.UTF-8) available to the C library when it is not yet: Qt formats
# money and dates from its own data, but the process's character handling comes from the C library.
qv_ensure_locale() {
  local name="$1" base="${1%%.*}"
  locale -a 2>/dev/null | grep -qix "$base\.utf-\?8" && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Generating the locale $name"
  $sudo localedef -i "$base" -c -f UTF-8 -A /usr/share/locale/locale.alias "$name" ||
    echo "Could not generate $name; money and dates still show in its form." >&2
}
