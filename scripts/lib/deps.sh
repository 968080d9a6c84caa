# Installs the Debian packages that building and testing need; sourced by the other scripts.
# As root it installs what is missing; otherwise it prints the exact command and fails.

TARNVIK_PACKAGES=(
  cmake g++ make pkg-config git
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libwebp-dev libgif-dev libpng-dev libavcodec-dev libavformat-dev libswscale-dev
  xvfb xauth x11-apps imagemagick xdotool fonts-wine
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  clang-format
  zsh fish
  dpkg-dev file appstream desktop-file-utils lintian
)

tarnvik_missing_packages() {
  local pkg status
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [[ $status == installed ]] || printf '%s\n' "$pkg"
  done
}

tarnvik_install_deps() {
  local missing
  mapfile -t missing < <(tarnvik_missing_packages "${TARNVIK_PACKAGES[@]}")
  ((${#missing[@]} == 0)) && return 0
  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if ((EUID != 0)); then
    echo "These packages are missing; install them as root, then run this again:" >&2
    echo "  apt-get update && $cmd" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends -qq "${missing[@]}"
}
