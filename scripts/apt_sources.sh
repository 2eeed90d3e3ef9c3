# Read by setup.sh (and its test): the machine's own package sources.

# deb_src_entry APT_FOLDER [OWN_FILE]
# Prints, in the deb822 form, a deb-src entry for every enabled deb entry of
# the package sources under APT_FOLDER (normally /etc/apt): sources.list and
# sources.list.d/*.list in the one-line form, sources.list.d/*.sources in
# the deb822 form. Each keeps its entry's URIs, suites, components and
# Signed-By, so source packages come from the mirrors the machine already
# reaches, checked with the keys it already trusts. An entry whose every
# URI and suite already has a deb-src entry is left out, and OWN_FILE (the
# file this entry is written to) is not read. Prints nothing when nothing
# is missing.
deb_src_entry() {
  local apt=$1 own=${2:-} files=() file
  for file in "$apt/sources.list" "$apt"/sources.list.d/*.list "$apt"/sources.list.d/*.sources; do
    [ -f "$file" ] && [ "$file" != "$own" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function has(list, word,    words, i, n) {
      n = split(list, words, /[ \t\n]+/)
      for (i = 1; i <= n; ++i) if (words[i] == word) return 1
      return 0
    }
    function add(types, uris, suites, components, signed, enabled) {
      ++n; T[n] = types; U[n] = uris; S[n] = suites; C[n] = components; K[n] = signed; E[n] = tolower(enabled)
    }
    function trim(text) { sub(/^[ \t]+/, "", text); sub(/[ \t]+$/, "", text); return text }
    function bare(uri) { sub(/\/+$/, "", uri); return uri }
    # A value may go on in the lines below its name (a key written out).
    function field(name, value) { print name ":" (value ~ /^\n/ ? "" : " ") value }
    function flush() {
      if (stanza) add(f["types"], f["uris"], f["suites"], f["components"], f["signed-by"], f["enabled"])
      stanza = 0; last = ""; split("", f)
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($0 ~ /^[ \t]/) { if (last != "") f[last] = f[last] "\n" $0; next }
      key = tolower(substr($0, 1, index($0, ":") - 1))
      f[key] = trim(substr($0, index($0, ":") + 1)); last = key; stanza = 1
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      count = split(line, w, /[ \t]+/)
      first = w[1] == "" ? 2 : 1
      if (count < first + 2) next
      type = w[first]; signed = ""; i = first + 1
      if (w[i] ~ /^\[/) {
        options = ""
        for (; i <= count; ++i) { options = options " " w[i]; if (w[i] ~ /\]$/) { ++i; break } }
        gsub(/[\[\]]/, " ", options)
        m = split(options, o, /[ \t]+/)
        for (j = 1; j <= m; ++j) if (tolower(o[j]) ~ /^signed-by=/) signed = substr(o[j], 11)
      }
      if (i + 1 > count) next
      uri = w[i]; suite = w[i + 1]; components = ""
      for (j = i + 2; j <= count; ++j) if (w[j] != "") components = components (components == "" ? "" : " ") w[j]
      add(type, uri, suite, components, signed, "yes")
    }
    END {
      flush()
      for (r = 1; r <= n; ++r) {
        if (E[r] == "no" || !has(T[r], "deb-src")) continue
        nu = split(U[r], us, /[ \t\n]+/); ns = split(S[r], ss, /[ \t\n]+/)
        for (a = 1; a <= nu; ++a) for (b = 1; b <= ns; ++b) if (us[a] != "" && ss[b] != "") covered[bare(us[a]) SUBSEP ss[b]] = 1
      }
      printed = 0
      for (r = 1; r <= n; ++r) {
        if (E[r] == "no" || !has(T[r], "deb") || U[r] == "" || S[r] == "") continue
        nu = split(U[r], us, /[ \t\n]+/); ns = split(S[r], ss, /[ \t\n]+/); missing = 0
        for (a = 1; a <= nu; ++a) for (b = 1; b <= ns; ++b)
          if (us[a] != "" && ss[b] != "" && !((bare(us[a]) SUBSEP ss[b]) in covered)) missing = 1
        if (!missing) continue
        if (printed++) print ""
        print "Types: deb-src"
        field("URIs", U[r])
        field("Suites", S[r])
        if (C[r] != "") field("Components", C[r])
        if (K[r] != "") field("Signed-By", K[r])
      }
    }
  ' "${files[@]}"
}

# write_deb_src_entry APT_FOLDER OWN_FILE
# Makes OWN_FILE hold what deb_src_entry prints, through the caller's
# as_root: written only when that differs from what it holds, removed when
# nothing is missing, so running it again changes nothing.
write_deb_src_entry() {
  local apt=$1 own=$2 entry
  entry=$(deb_src_entry "$apt" "$own")
  if [ -z "$entry" ]; then
    if [ -f "$own" ]; then as_root rm -f "$own"; fi
  elif [ ! -f "$own" ] || [ "$(cat "$own")" != "$entry" ]; then
    printf '%s\n' "$entry" | as_root tee "$own" >/dev/null
  fi
}
