#!/usr/bin/env bash
# The release files: the four of them, named with the project version, the checksums right, the
# zip holding the .scr and its texts (with Windows line ends), the .scr of the zip the one of the
# .msi and carrying the version in its version resource, the .deb of that version.
source "$(dirname "$0")/lib.sh"

listing=$(cd "$ZC_DIST" && ls)
expected=$(printf '%s\n' SHA256SUMS "$(basename "$MSI")" "$(basename "$ZIP")" "$(basename "$DEB")" | sort)
[ "$listing" = "$expected" ] || fail "dist/ holds
$listing
instead of
$expected"
(cd "$ZC_DIST" && sha256sum --check --strict SHA256SUMS) >"$E2E_DIR/sums.log" 2>&1 ||
  fail "SHA256SUMS does not match: $(cat "$E2E_DIR/sums.log")"
[ "$(wc -l <"$ZC_DIST/SHA256SUMS")" = 3 ] || fail "SHA256SUMS is not over the three files"
note "four files of version $VERSION, checksums right"

mkdir "$E2E_DIR/zip" "$E2E_DIR/msi"
unzip -q "$ZIP" -d "$E2E_DIR/zip" || fail "the zip does not unpack"
names=$(cd "$E2E_DIR/zip" && ls | tr '\n' ' ')
[ "$names" = "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt zindleclock.scr " ] || fail "the zip holds $names"
for text in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt; do
  grep -q $'\r$' "$E2E_DIR/zip/$text" || fail "$text has no Windows line ends"
done
grep -q "MIT License" "$E2E_DIR/zip/LICENSE.txt" || fail "LICENSE.txt is not the licence"
for library in FreeType libjpeg-turbo libpng zlib MinGW-w64 FLTK "Independent JPEG Group"; do
  grep -q "$library" "$E2E_DIR/zip/THIRD-PARTY-NOTICES.txt" || fail "the notices do not name $library"
done
grep -q 'System32' "$E2E_DIR/zip/README.txt" || fail "README.txt does not say where the .scr goes"
! grep -q 'apt install' "$E2E_DIR/zip/README.txt" || fail "README.txt holds the Linux part"
note "the zip: $names"

# The version resource (UTF-16 strings) names the version; the .msi holds the same .scr.
strings -el -n 3 "$E2E_DIR/zip/zindleclock.scr" | grep -qx "$VERSION" || fail "the .scr's version resource lacks $VERSION"
(cd "$E2E_DIR/msi" && msiextract "$MSI" >/dev/null) || fail "msiextract failed on $MSI"
scr_in_msi=$(find "$E2E_DIR/msi" -iname zindleclock.scr)
[ -n "$scr_in_msi" ] || fail "no zindleclock.scr in the .msi: $(find "$E2E_DIR/msi")"
cmp -s "$scr_in_msi" "$E2E_DIR/zip/zindleclock.scr" || fail "the .msi and the zip hold different .scr files"
msiinfo export "$MSI" Property | tr -d '\r' | grep -qx "ProductVersion	$VERSION" ||
  fail "the .msi's ProductVersion is not $VERSION: $(msiinfo export "$MSI" Property)"
[ "$(dpkg-deb --field "$DEB" Version)" = "$VERSION" ] || fail "the .deb's version is $(dpkg-deb --field "$DEB" Version)"
note "version $VERSION in the .scr, the .msi and the .deb"
