target_link_libraries(kestrane-gallery PRIVATE kes_frame)
