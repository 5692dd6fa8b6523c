# The seven sound effects, "WAV" resources 101 to 107, synthesised at build time.
malvora_generated_resources(NAME sounds COMMAND gensounds ${MALVORA_GEN_DIR}/sounds DEPENDS gensounds)
