#!/usr/bin/env bash
# The Debian package as a user has it: made from this build, installed with apt-get, the programs
# run from where it put them (the command line prints one name of the example template to a PDF
# file), and removed again, leaving none of its files behind.
# Usage: deb-install-run-remove.sh CPACK_CONFIG VERSION
# Needs root (or sudo without a password); exits 77, a skip, without it, and when the machine has
# the package installed already: that one is the user's, and the test would take it away.
set -euo pipefail
config=$1
version=$2
skipped=77

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo -n true 2>/dev/null || { echo "SKIPPED: installing a package needs root or sudo without a password"; exit $skipped; }
  sudo=(sudo -n)
fi
installed() { [[ $(dpkg-query -W -f='${Status}' batchprint 2>/dev/null || true) == "install ok installed" ]]; }
if installed; then
  echo "SKIPPED: batchprint is installed on this machine already; the test leaves it alone"
  exit $skipped
fi

work=$(mktemp -d)
chmod 700 "$work"
ours=0
cleanup() {
  if [[ $ours -eq 1 ]] && installed; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q batchprint >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"; }

cpack --config "$config" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/package/batchprint_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "cpack made no $deb: $(ls "$work/package")"

ours=1
# Everything it depends on is on a machine set up for the build: nothing is downloaded.
apt install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed || fail "dpkg does not list batchprint as installed"

files=$(dpkg -L batchprint)
for file in /usr/bin/BatchPrint /usr/bin/batchprint-cli /usr/share/applications/batchprint.desktop \
            /usr/share/icons/hicolor/128x128/apps/batchprint.png \
            /usr/share/doc/batchprint/examples/certificate.docx; do
  grep -qxF "$file" <<<"$files" || fail "the package does not install $file"
done
for program in /usr/bin/BatchPrint /usr/bin/batchprint-cli; do
  missing=$(ldd "$program" | grep 'not found' || true)
  [[ -z $missing ]] || fail "$program lacks libraries: $missing"
done

# Away from the source and build trees, with nothing of the build's environment.
cd "$work"
run() { env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 "$@"; }
[[ $(run batchprint-cli --version) == "batchprint-cli $version" ]] || fail "--version printed: $(run batchprint-cli --version)"

mkdir "$work/pdf"
printf '王小明\n' | run BATCHPRINT_PRINTER="pdf:$work/pdf" batchprint-cli \
  --template /usr/share/doc/batchprint/examples/certificate.docx --row 1 --column 2 --pause 0 \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the one-name run"; }
pdfs=("$work"/pdf/*.pdf)
[[ ${#pdfs[@]} -eq 1 && -f ${pdfs[0]} ]] || fail "expected one PDF, found: $(ls "$work/pdf")"
pdftotext "${pdfs[0]}" - | grep -q '王小明' || fail "the PDF does not show the name"

apt purge batchprint >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
ours=0
installed && fail "batchprint is still installed after apt-get purge"
for file in /usr/bin/BatchPrint /usr/bin/batchprint-cli /usr/share/applications/batchprint.desktop \
            /usr/share/doc/batchprint; do
  [[ ! -e $file ]] || fail "$file is left after the package was removed"
done
echo "installed, ran and removed $(basename "$deb")"
