# shellcheck shell=bash
# The release's artifacts, written down once: each kind, its file in dist/ and how it is built.
# Sourced (from the source folder) by scripts/release, scripts/check-reproducible and the
# scripts that build each artifact.

# In build order: the Windows and web builds take the package build's generator and pack.
ARTIFACT_KINDS=(tarball deb zip installer web)

# artifact_file KIND VERSION: the artifact's file name in dist/.
artifact_file() {
  case $1 in
    tarball) echo "vasul-$2.tar.gz" ;;
    deb) echo "vasul_$2_amd64.deb" ;;
    zip) echo "vasul-$2-windows-x64.zip" ;;
    installer) echo "vasul-$2-windows-x64-setup.exe" ;;
    web) echo "$(web_folder "$2").zip" ;;
    *) echo "unknown artifact $1 (one of ${ARTIFACT_KINDS[*]})" >&2; return 2 ;;
  esac
}

# web_folder VERSION: the page's folder in dist/, which the web zip holds.
web_folder() {
  echo "vasul-$1-web"
}

# Runs a command with the generator and the pack of the package build when there is one (the
# package's own comparison covers them); otherwise the command draws its own.
with_package_pack() {
  if [ -x build-package/assetgen ] && [ -d build-package/data ]; then
    VASUL_ASSETGEN=$PWD/build-package/assetgen VASUL_DATA_PACK=build-package/data "$@"
  else
    "$@"
  fi
}

# build_artifact KIND: builds the artifact into dist/.
build_artifact() {
  case $1 in
    tarball) scripts/source-tarball ;;
    deb) scripts/package ;;
    zip) with_package_pack scripts/build-windows ;;
    installer) with_package_pack scripts/build-installer ;;
    web) with_package_pack scripts/build-web ;;
    *) artifact_file "$1" "" ;;
  esac
}
