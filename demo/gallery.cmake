# Pictures of the gallery, the ending and the conversation window's test mode: labelled placeholders made by
# imgpack at the sizes the screens show them (QX_CG.DAT lists them). Included by demo/CMakeLists.txt, which packs
# what is appended to demo_generated.

# One picture: its label, its size and imgpack's options.
function(qx_gallery_picture label size)
    add_custom_command(
        OUTPUT ${QX_DEMO_GEN_DIR}/${label}
        COMMAND imgpack --placeholder ${size} ${ARGN} ${QX_DEMO_GEN_DIR}/${label}
        DEPENDS imgpack
        COMMENT "Making the picture ${label}"
        VERBATIM)
    set(demo_generated ${demo_generated} ${QX_DEMO_GEN_DIR}/${label} PARENT_SCOPE)
endfunction()

# The gallery's own pictures: the page label (picture page on row 0, scene page on row 1), the cursor frame, the
# locked thumbnail and the two buttons of each page.
qx_gallery_picture(CID_CGMODE_MODE_MOJI 112x64 --colour 284470 --rect 0,32,112,32,704428ff)
qx_gallery_picture(CID_CGMODE_SEL 192x108 --colour 00000000 --rect 0,0,192,4,ffe040ff --rect 0,104,192,4,ffe040ff
                   --rect 0,0,4,108,ffe040ff --rect 188,0,4,108,ffe040ff)
qx_gallery_picture(CID_CGMODE_OFF 192x108 --label CID_CGMODE_OFF --colour 303030)
qx_gallery_picture(CID_CGMODE_EXIT 192x108 --label CID_CGMODE_EXIT --colour 803030)
qx_gallery_picture(CID_CGMODE_MODE_SEAN 192x108 --label CID_CGMODE_MODE_SEAN --colour 306080)
qx_gallery_picture(CID_CGMODE_MODE_CG 192x108 --label CID_CGMODE_MODE_CG --colour 308060)

# Each heroine of the picture table (her character id): her two thumbnails and her event pictures, A to D, with
# five for character 9 and eight for character 13.
set(gallery_heroines 2 9 11 13 15 17 19 21 23 25 30 36 37 54 96 97 112 120 123 63 230)
set(gallery_hues 6040a0 a04060 40a060 a08040 4080a0 8040a0 a06040)
set(gallery_index 0)
foreach(c ${gallery_heroines})
    string(LENGTH "${c}" digits)
    math(EXPR pad_len "4 - ${digits}")
    string(SUBSTRING "000" 0 ${pad_len} pad)
    set(stem "K${pad}${c}")
    math(EXPR pick "${gallery_index} % 7")
    list(GET gallery_hues ${pick} hue)
    math(EXPR gallery_index "${gallery_index} + 1")
    qx_gallery_picture(CID_CGM_${stem}_0 192x108 --label CID_CGM_${stem}_0 --colour ${hue})
    qx_gallery_picture(CID_CGM_${stem}_1 192x108 --label CID_CGM_${stem}_1 --colour ${hue} --rect 0,92,192,16,ffe040ff)
    set(letters A B C D)
    if(c EQUAL 9)
        set(letters A B C D E)
    elseif(c EQUAL 13)
        set(letters A B C D E F G H)
    endif()
    foreach(l ${letters})
        qx_gallery_picture(CID_EV_${stem}_${l} 640x360 --label CID_EV_${stem}_${l} --colour ${hue})
    endforeach()
    # Her talk portrait on the ending's page (character 2's comes with the story events' pictures).
    if(NOT c EQUAL 2)
        qx_gallery_picture(CID_MON_TALK_${stem} 600x600 --label CID_MON_TALK_${stem} --colour ${hue})
    endif()
endforeach()

# The ending's name plates (rows of 32 pixels: plates on rows 0-1, 2-10, 15-16 and 17-22) and the second plate
# sheet that no page draws.
qx_gallery_picture(CID_ENDING_NAME2 330x736 --colour 00000000 --rect 0,0,330,64,c0a060ff --rect 0,64,330,288,a08040ff
                   --rect 0,480,330,64,c0a060ff --rect 0,544,330,192,a08040ff)
qx_gallery_picture(CID_ENDING_NAME 330x256 --label CID_ENDING_NAME --colour a08040)

# The conversation window's test mode: its background, the two speech boards and five test portraits.
qx_gallery_picture(CID_KAISO_BG 1280x720 --label CID_KAISO_BG --colour 284038)
qx_gallery_picture(CID_SERIFU_ITA_2 400x124 --colour f0e8d0 --rect 0,0,400,3,806040ff --rect 0,121,400,3,806040ff)
qx_gallery_picture(CID_SERIFU_ITA_REV 400x124 --colour e8f0d0 --rect 0,0,400,3,406080ff --rect 0,121,400,3,406080ff)
foreach(n 00 01 02 03 04)
    qx_gallery_picture(CID_TEST_CHR_${n} 800x640 --label CID_TEST_CHR_${n} --colour 70${n}90)
endforeach()
